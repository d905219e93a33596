#pragma once
// Credential blobs and the small codecs around them. A blob is the uppercase hexadecimal of an
// AES-256-CBC ciphertext (PKCS#7 padding, key = the 32 bytes of ivKey), a ".", and the
// uppercase hexadecimal of the 16-byte initialisation vector.
#include <optional>
#include <string>
#include <string_view>

namespace brenvik::server {

std::string HexEncode(std::string_view bytes);  // uppercase, two digits per byte
// Nullopt for an odd length or a character that is not a hexadecimal digit.
std::optional<std::string> HexDecode(std::string_view hex);

std::string Base64Encode(std::string_view bytes);

// Cryptographically random bytes; throws when the random source fails.
std::string RandomBytes(size_t count);
// Random printable ASCII characters (letters and digits), for generated keys.
std::string RandomKeyText(size_t count);
// Lowercase hexadecimal SHA-256 of the text: how tokens are stored.
std::string Sha256Hex(std::string_view text);

// Encrypts with a fresh random IV. Throws std::invalid_argument for an empty plaintext or a
// key that is not 32 bytes.
std::string EncryptBlob(std::string_view plaintext, std::string_view key);
// The plaintext, or nullopt when the blob is malformed, the key is wrong or the padding is bad.
std::optional<std::string> DecryptBlob(std::string_view blob, std::string_view key);

}  // namespace brenvik::server
