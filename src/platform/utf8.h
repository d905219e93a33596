#pragma once
// Text from outside (content files, saves, scripts, downloads) may hold any bytes. These
// helpers are the one place that decides what is UTF-8 and what is done with what is not.
#include <string>
#include <string_view>

namespace brenvik::Utf8 {

// The text without a leading UTF-8 byte-order mark (editors on some systems add one).
std::string_view WithoutByteOrderMark(std::string_view text);
// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValid(std::string_view text);
// The text with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);

}  // namespace brenvik::Utf8
