#pragma once
// The meaning panel's rows, made from a meaning list.
#include <string>
#include <vector>

#include "core/dictionary.h"

namespace brenvik {

// One row per entry, in order: the word in upper case, " : ", the meaning; both first lose
// carriage returns, surrounding white space and upper case.
std::vector<std::string> MeaningPanelRows(const std::vector<ExtWordData>& list);

}  // namespace brenvik
