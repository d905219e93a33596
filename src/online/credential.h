#pragma once
// Credential blobs: the encrypted texts the game sends wherever the server must recognise the
// client (sign-in, token renewal, content downloads). AES-256 in CBC mode with PKCS#7
// padding; the key is the 32 bytes of WebUrl::IvKey and the IV 16 fresh random bytes for
// every blob. Blob = HEX(ciphertext) "." HEX(iv), upper-case.
#include <stdexcept>
#include <string>
#include <vector>

namespace brenvik {

using Bytes = std::vector<unsigned char>;

// Raised for a missing argument (the message names it) or a failure of the cipher.
class CryptoError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace Helper {
Bytes EncryptStringToBytes(const std::string& plainText, const Bytes& Key, const Bytes& IV);
std::string DecryptStringFromBytes(const Bytes& cipherText, const Bytes& Key, const Bytes& IV);
// Each pair of hexadecimal digits becomes one byte; CryptoError for odd lengths or non-digits.
Bytes hexToByte(const std::string& hexString);
std::string byteToHex(const Bytes& bytes);
// 16 bytes from the cryptographic random source.
Bytes RandomIv();

// The blob of a plaintext under key (a fresh IV each call).
std::string MakeCredential(const std::string& plainText, const std::string& key);
// The plaintext of a blob; CryptoError when it is not one made with key.
std::string ReadCredential(const std::string& blob, const std::string& key);

// Plaintexts of the game's credentials.
std::string SignInPlaintext(const std::string& playerId, const std::string& pwdKey);
std::string DailyPuzzlePlaintext(const std::string& yyyymmdd);
std::string SpecialPackPlaintext(const std::string& folder);
}  // namespace Helper

}  // namespace brenvik
