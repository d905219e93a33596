/*
 * Builds and reads credential blobs by chaining a cipher step with a hexadecimal step.
 * MakeCredential draws an IV, encrypts and joins both parts as text; ReadCredential splits at the
 * dot and undoes the steps in reverse. Encryption and decryption share one routine, and both check
 * their arguments before reaching it. Failures are raised as CryptoError, so callers need to catch
 * it.
 */
#include "online/credential.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace brenvik::Helper {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void Require(bool present, const char* name) {
    if (!present) throw CryptoError(std::string("argument missing: ") + name);
}

void CheckKeyAndIv(const Bytes& key, const Bytes& iv) {
    Require(!key.empty(), "Key");
    Require(!iv.empty(), "IV");
    if (key.size() != 32) throw CryptoError("Key must be 32 bytes");
    if (iv.size() != 16) throw CryptoError("IV must be 16 bytes");
}

Bytes Run(bool encrypt, const unsigned char* in, size_t size, const Bytes& key, const Bytes& iv) {
    // The unique_ptr frees the context on the throwing paths as well.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                  encrypt ? 1 : 0) != 1)
        throw CryptoError("cipher set-up failed");
    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes encrypt to 16, and 16
    // bytes encrypt to 32.
    Bytes out(size + 16);
    int len = 0, tail = 0;
    // The final call writes after the len bytes already produced. When decrypting, it also checks
    // and removes the padding, so a bad last block fails here.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &len, in, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        throw CryptoError(encrypt ? "encryption failed" : "decryption failed (wrong key or padding)");
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key's characters are used as raw bytes, not read as hexadecimal, so a key text must be
// exactly 32 bytes long.
Bytes KeyBytes(const std::string& key) { return Bytes(key.begin(), key.end()); }

}  // namespace

Bytes EncryptStringToBytes(const std::string& plainText, const Bytes& Key, const Bytes& IV) {
    // Empty text is refused although padding would allow it, so an empty plaintext has no blob.
    Require(!plainText.empty(), "plainText");
    CheckKeyAndIv(Key, IV);
    return Run(true, reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(), Key, IV);
}

std::string DecryptStringFromBytes(const Bytes& cipherText, const Bytes& Key, const Bytes& IV) {
    Require(!cipherText.empty(), "cipherText");
    CheckKeyAndIv(Key, IV);
    Bytes plain = Run(false, cipherText.data(), cipherText.size(), Key, IV);
    return std::string(plain.begin(), plain.end());
}

Bytes hexToByte(const std::string& hexString) {
    if (hexString.size() % 2 != 0) throw CryptoError("hexadecimal text of odd length");
    Bytes out(hexString.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = HexValue(hexString[2 * i]), lo = HexValue(hexString[2 * i + 1]);
        if (hi < 0 || lo < 0) throw CryptoError("not a hexadecimal digit");
        // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79.
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return out;
}

std::string byteToHex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

Bytes RandomIv() {
    Bytes iv(16);
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw CryptoError("no random bytes");
    return iv;
}

std::string MakeCredential(const std::string& plainText, const std::string& key) {
    Bytes iv = RandomIv();
    // The IV travels with the ciphertext because decryption needs the same one.
    return byteToHex(EncryptStringToBytes(plainText, KeyBytes(key), iv)) + "." + byteToHex(iv);
}

std::string ReadCredential(const std::string& blob, const std::string& key) {
    // Hexadecimal text holds no dot, so the first one is the separator; a second would land in the
    // IV part and be rejected by hexToByte.
    size_t dot = blob.find('.');
    if (dot == std::string::npos) throw CryptoError("a credential has two parts");
    return DecryptStringFromBytes(hexToByte(blob.substr(0, dot)), KeyBytes(key), hexToByte(blob.substr(dot + 1)));
}

std::string SignInPlaintext(const std::string& playerId, const std::string& pwdKey) {
    // Player id "7" with key "k" gives "7:7ak".
    return playerId + ":" + playerId + "a" + pwdKey;
}
std::string DailyPuzzlePlaintext(const std::string& yyyymmdd) { return "dp:" + yyyymmdd + ".json"; }
std::string SpecialPackPlaintext(const std::string& folder) { return "sp:" + folder + ".zip"; }

}  // namespace brenvik::Helper
