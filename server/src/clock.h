#pragma once
// Time as the server sees it: whole seconds since 1970 (UTC), replaceable in tests.
#include <functional>
#include <string>

namespace brenvik::server {

using Clock = std::function<long long()>;
long long SystemNow();

// "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" and "yyyyMMdd" of a UTC moment.
std::string UtcDateTime(long long t);
std::string UtcDay(long long t);
std::string UtcDate8(long long t);
// Seconds of a UTC "yyyyMMdd", or -1 when the text is not a real date.
long long ParseDate8(const std::string& date);
// Parses "yyyy-MM-dd HH:mm:ss" or "MM/dd/yyyy HH:mm:ss" into the first form; "" when neither.
std::string NormaliseDateTime(const std::string& text);

}  // namespace brenvik::server
