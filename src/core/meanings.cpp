#include "core/meanings.h"

#include <cctype>

#include "core/level_data.h"

namespace brenvik {
namespace {
std::string Clean(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != '\r') s.push_back(c);
    size_t b = s.find_first_not_of(" \t\n\v\f");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\n\v\f");
    return ToLower(s.substr(b, e - b + 1));
}
}  // namespace

std::vector<std::string> MeaningPanelRows(const std::vector<ExtWordData>& list) {
    std::vector<std::string> rows;
    rows.reserve(list.size());
    for (const ExtWordData& e : list) {
        std::string word = Clean(e.word);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        rows.push_back(word + " : " + Clean(e.meaning));
    }
    return rows;
}

}  // namespace brenvik
