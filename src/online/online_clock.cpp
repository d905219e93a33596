/*
 * Supplies the current time and turns moments into fixed-format text, with a parser for the local
 * format. UtcDate and UtcDateTime go through Now(), so a pinned time governs them too, while
 * LocalDateTime formats whatever moment it is given.
 */
#include "online/online_clock.h"

#include <iomanip>
#include <sstream>

namespace brenvik::OnlineClock {
namespace {
std::optional<std::time_t>& Pinned() {
    static std::optional<std::time_t> pinned;
    return pinned;
}
std::string Format(const std::tm& tm, const char* format) {
    char buffer[64];
    return std::strftime(buffer, sizeof buffer, format, &tm) ? buffer : "";
}
std::tm Utc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::time_t Now() { return Pinned() ? *Pinned() : std::time(nullptr); }
void SetNowForTests(std::optional<std::time_t> now) { Pinned() = now; }

std::string UtcDate() { return Format(Utc(Now()), "%Y%m%d"); }
std::string UtcDateTime() { return Format(Utc(Now()), "%Y-%m-%d %H:%M:%S"); }

std::string LocalDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return Format(tm, "%m/%d/%Y %H:%M:%S");
}

std::optional<std::time_t> ParseLocalDateTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%m/%d/%Y %H:%M:%S");
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Trailing blanks are accepted, other leftover text is not.
    if (!in.eof()) return std::nullopt;
    // Makes mktime work out daylight saving; the zeroed field would mean standard time.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

}  // namespace brenvik::OnlineClock
