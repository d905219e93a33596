#pragma once
// The shortest text that reads back as the same float. std::to_chars where the standard
// library has it for floating point; the browser toolchain's libc++ has it only for integers,
// so there the shortest of the printf precisions that reads back exactly is taken.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brenvik {

inline std::string ShortestFloatText(float value) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    for (int precision = 1; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
#endif
}

}  // namespace brenvik
