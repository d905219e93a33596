#include "dictionary/gloss.h"

#include <array>

namespace brenvik {
namespace {

std::string Trim(std::string s) {
    auto junk = [](char c) { return c == ' ' || c == ';' || c == ',' || c == ':' || c == '-'; };
    while (!s.empty() && junk(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && junk(s[i])) ++i;
    return s.substr(i);
}

std::string DropParentheses(const std::string& s) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    std::string squeezed;
    for (char c : out) {
        if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
        if ((c == ',' || c == ';') && !squeezed.empty() && squeezed.back() == ' ')
            squeezed.pop_back();
        squeezed += c;
    }
    return Trim(squeezed);
}

bool EndsWithDanglingWord(const std::string& s) {
    static const std::array<std::string_view, 16> dangling{
        "and", "or", "of", "the", "a", "an", "to", "in", "with", "for",
        "by", "as", "on", "that", "from", "at"};
    size_t sp = s.rfind(' ');
    std::string_view last = sp == std::string::npos ? std::string_view(s)
                                                    : std::string_view(s).substr(sp + 1);
    for (auto w : dangling)
        if (last == w) return true;
    return false;
}

}  // namespace

std::string ShortMeaning(std::string_view gloss, size_t maxLen) {
    // Examples follow the definitions, each in double quotes.
    std::string text(gloss.substr(0, gloss.find('"')));
    std::string clean;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) continue;
        if (c == '|') c = '/';
        if (c == '`') c = '\'';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        clean += c;
    }
    std::string first = Trim(clean.substr(0, clean.find(';')));
    // "feline mammal ...: domestic cats; wildcats" lists kinds after a colon.
    if (size_t colon = first.find(':'); colon != std::string::npos && colon >= 12)
        first = Trim(first.substr(0, colon));
    if (first.size() > maxLen) first = DropParentheses(first);
    if (first.empty()) first = DropParentheses(Trim(clean));
    if (first.size() <= maxLen) return first;
    std::string cut = first.substr(0, maxLen + 1);
    size_t sp = cut.rfind(' ');
    cut = Trim(cut.substr(0, sp == std::string::npos ? maxLen : sp));
    while (EndsWithDanglingWord(cut)) {
        size_t s2 = cut.rfind(' ');
        if (s2 == std::string::npos) break;
        cut = Trim(cut.substr(0, s2));
    }
    return cut;
}

}  // namespace brenvik
