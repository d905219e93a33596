/*
 * Turns UTC seconds into text and back without using the machine's time zone. The three Utc
 * functions share one gmtime_r formatter, while both parsers check their fields with ValidDate
 * before using them, and ParseDate8 counts days arithmetically.
 */
#include "clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace brenvik::server {

long long SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
std::string Format(long long t, const char* format) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Checks the month before it indexes days, so m = 0 or 13 never reads outside the table. February
// 29 passes for 2000 and 2024 but not for 2100.
bool ValidDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

long long DaysFromCivil(int y, int m, int d) {  // days since 1970-01-01
    // Years start in March here, so a leap day falls at the end: 2000-03-01 gives era 5, yoe 0,
    // doy 0 and 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
}  // namespace

std::string UtcDateTime(long long t) { return Format(t, "%Y-%m-%d %H:%M:%S"); }
std::string UtcDay(long long t) { return Format(t, "%Y-%m-%d"); }
std::string UtcDate8(long long t) { return Format(t, "%Y%m%d"); }

long long ParseDate8(const std::string& date) {
    if (date.size() != 8) return -1;
    for (char c : date)
        if (c < '0' || c > '9') return -1;
    int y = std::stoi(date.substr(0, 4)), m = std::stoi(date.substr(4, 2)),
        d = std::stoi(date.substr(6, 2));
    if (!ValidDate(y, m, d)) return -1;
    return DaysFromCivil(y, m, d) * 86400;
}

std::string NormaliseDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // tail catches a character after the seconds: sscanf then returns 7, not 6, and the text is
    // refused.
    char tail = 0;
    bool parsed =
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6 ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) == 6;
    if (!parsed || !ValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

}  // namespace brenvik::server
