/*
 * Turns dictionary entries into display text, one string per entry, so an empty list gives no
 * rows.
 */
#include "core/meanings.h"

#include <cctype>

namespace brenvik {

std::vector<std::string> MeaningPanelRows(const std::vector<ExtWordData>& list) {
    std::vector<std::string> rows;
    rows.reserve(list.size());
    for (const ExtWordData& e : list) {
        std::string word = CleanText(e.word);
        // This must follow CleanText, which lowers the case. The unsigned char cast keeps negative
        // char values away from toupper.
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        rows.push_back(word + " : " + CleanText(e.meaning));
    }
    return rows;
}

}  // namespace brenvik
