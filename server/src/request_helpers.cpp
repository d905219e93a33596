#include "request_helpers.h"

namespace brenvik::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form encoding: "+" is a space, "%XX" a byte; a "%" without two hex digits stays as it is.
std::string FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::multimap<std::string, std::string> ParseForm(std::string_view body) {
    std::multimap<std::string, std::string> fields;
    while (!body.empty()) {
        size_t amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        fields.emplace(FormDecode(pair.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1)));
    }
    return fields;
}

void SendJson(HttpResponse& res, int status, const nlohmann::ordered_json& body) {
    res.status = status;
    res.SetContent(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
}

void SendRefusal(HttpResponse& res, int status, const char* code,
                 const std::string& message) {
    SendJson(res, status, {{"res", false}, {"response", code}, {"message", message}});
}

std::optional<std::multimap<std::string, std::string>> FormFields(const HttpRequest& req) {
    std::string type = req.Header("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return std::nullopt;
    return ParseForm(req.body);
}

std::optional<std::string> Field(const std::multimap<std::string, std::string>& form,
                                 const std::string& name) {
    // A repeated field is refused like a missing one: "a=1&a=2" gives nullopt for "a".
    if (form.count(name) != 1) return std::nullopt;
    return form.find(name)->second;
}

std::optional<long long> ParseInteger(const std::string& text, long long min, long long max) {
    // The largest long long, 9223372036854775807, has 19 digits. A minus sign counts towards the
    // 19 as well.
    if (text.empty() || text.size() > 19) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    long long v = 0;
    // Nineteen digits can still overflow: 9999999999999999999 makes stoll throw, and the caller
    // gets nullopt.
    try {
        v = std::stoll(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (v < min || v > max) return std::nullopt;
    return v;
}

bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes: 0xC3 >> 5 is 6, so one follows;
        // 0xE2 >> 4 is 14, so two. A stray continuation byte such as 0x80 gives 0 and is refused.
        size_t n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        if (n == 0 || i + n >= text.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        // Overlong forms, surrogates and code points past U+10FFFF are bad sequences too.
        unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        if (n == 1 && c < 0xc2) return false;
        if (n == 2 && ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 >= 0xa0))) return false;
        if (n == 3 && ((c == 0xf0 && c1 < 0x90) || c > 0xf4 || (c == 0xf4 && c1 >= 0x90)))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace brenvik::server
