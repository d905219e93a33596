/*
 * Decodes in one pass through OpenSSL's streaming decoder into a buffer sized for the worst case,
 * then trims it.
 */
#include "online/base64.h"

#include <openssl/evp.h>

#include <memory>

namespace brenvik {

std::optional<std::string> DecodeBase64(const std::string& text) {
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(),
                                                                         &EVP_ENCODE_CTX_free);
    // The size limit keeps the later cast to int in range.
    if (!ctx || text.size() > (1u << 30)) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    // Four characters give at most three bytes; the extra 3 covers the division's remainder, so 10
    // characters reserve 9 bytes.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    int len = 0, tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_DecodeUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(ctx.get(), dst + len, &tail) < 0)
        return std::nullopt;
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

}  // namespace brenvik
