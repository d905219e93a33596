#pragma once
// Shared set-up of the fuzz targets: silence the log (lines cost time, not coverage) and keep
// files the readers write in a private temporary folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace brenvik::fuzz {

inline void Quiet() {
    static bool done = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, made once.
inline const std::filesystem::path& ScratchFolder() {
    static std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("brenvik-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return dir;
}

}  // namespace brenvik::fuzz
