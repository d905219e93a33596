#pragma once
// Compact JSON text with no white space; keys in insertion order. Strings escape quotation
// mark, backslash and control characters; other text is written as it is (bytes that are not
// UTF-8 are replaced rather than failing the whole document).
#include <string>

#include "platform/json_reader.h"

namespace brenvik {

std::string ConvertToJsonString(const Json& value);

}  // namespace brenvik
