/*
 * Encrypts text into printable blobs with OpenSSL and decrypts them again, with the random, hash
 * and text codecs this needs. EncryptBlob draws a new initialisation vector from RandomBytes and
 * joins two HexEncode results with a dot; DecryptBlob splits at that dot and checks lengths before
 * OpenSSL gets a pointer. Failing OpenSSL calls throw while encrypting, whereas a blob that cannot
 * be decrypted gives nullopt.
 */
#include "crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace brenvik::server {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kIvBytes = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx NewCtx() {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("cannot create a cipher context");
    return ctx;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// High digit first: "4a" gives 4 * 16 + 10 = 74. Both letter cases are accepted, and an empty text
// gives an empty string, not nullopt.
std::optional<std::string> HexDecode(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    // Room for the padded groups plus the NUL that EVP_EncodeBlock appends: 5 bytes need 4 * 2 + 1
    // = 9. The call returns 8, and the resize cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string RandomBytes(size_t count) {
    std::string out(count, '\0');
    if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()),
                            static_cast<int>(count)) != 1)
        throw std::runtime_error("the random source failed");
    return out;
}

std::string RandomKeyText(size_t count) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // Rejection sampling keeps every character equally likely.
    while (out.size() < count) {
        for (unsigned char b : RandomBytes(count)) {
            // The values 248 to 255 would map to A to H a fifth time and favour them. Dropped
            // bytes leave the text short, so the outer loop draws again.
            if (b >= 248) continue;  // 248 = 4 * 62
            out.push_back(alphabet[b % alphabet.size()]);
            if (out.size() == count) break;
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(Bytes(text), text.size(), digest);
    std::string hex = HexEncode(std::string_view(reinterpret_cast<char*>(digest), sizeof digest));
    // HexEncode writes uppercase; stored hashes are lowercase, so a change of case here would stop
    // them from matching.
    for (auto& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

std::string EncryptBlob(std::string_view plaintext, std::string_view key) {
    if (plaintext.empty()) throw std::invalid_argument("plainText");
    if (key.size() != kKeyBytes) throw std::invalid_argument("Key");
    std::string iv = RandomBytes(kIvBytes);
    CipherCtx ctx = NewCtx();
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of plaintext become 32,
    // and 16 also become 32.
    std::string out(plaintext.size() + kIvBytes, '\0');
    int n1 = 0, n2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), dst, &n1, Bytes(plaintext),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
        throw std::runtime_error("encryption failed");
    out.resize(static_cast<size_t>(n1 + n2));
    return HexEncode(out) + "." + HexEncode(iv);
}

std::optional<std::string> DecryptBlob(std::string_view blob, std::string_view key) {
    if (key.size() != kKeyBytes) return std::nullopt;
    size_t dot = blob.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    auto cipher = HexDecode(blob.substr(0, dot));
    auto iv = HexDecode(blob.substr(dot + 1));
    // OpenSSL reads 16 bytes of vector whatever the string's length, so the size is checked first.
    // A second dot ends up in the vector part, where HexDecode refuses it.
    if (!cipher || !iv || iv->size() != kIvBytes || cipher->empty() || cipher->size() % 16 != 0)
        return std::nullopt;
    CipherCtx ctx = NewCtx();
    std::string out(cipher->size() + kIvBytes, '\0');
    int n1 = 0, n2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(*iv)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), dst, &n1, Bytes(*cipher),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
        return std::nullopt;
    // Update holds the last block back until Final has checked its padding. For 20 bytes of
    // plaintext n1 is 16 and n2 is 4.
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

}  // namespace brenvik::server
