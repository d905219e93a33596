#pragma once
// Dates of the online side: the daily puzzle's UTC day, the catalogue's UTC update times and
// the daily reward's local grant time. They follow the real calendar (the server's daily
// puzzle is today's), so they read the system clock, which tests may pin.
#include <ctime>
#include <optional>
#include <string>

namespace brenvik::OnlineClock {
std::time_t Now();
// Pins Now() (tests); nullopt returns to the system clock.
void SetNowForTests(std::optional<std::time_t> now);

std::string UtcDate();      // "yyyyMMdd"
std::string UtcDateTime();  // "yyyy-MM-dd HH:mm:ss"
// The daily reward's grant time: local time "MM/dd/yyyy HH:mm:ss".
std::string LocalDateTime(std::time_t t);
// The moment of a LocalDateTime text; nullopt when it does not parse.
std::optional<std::time_t> ParseLocalDateTime(const std::string& text);
}  // namespace brenvik::OnlineClock
