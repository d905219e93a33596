#pragma once
// Shared set-up of the fuzz targets: silence the log (lines cost time, not coverage), keep
// files the readers write in a private temporary folder, and hand the input over as text or
// as a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A folder of this process's own, made once and removed when the process exits.
inline const std::filesystem::path& ScratchFolder() {
    static std::filesystem::path dir = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("brenvik-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return p;
    }();
    return dir;
}

// ScratchFolder()/name, emptied: every input starts from nothing.
inline std::filesystem::path FreshFolder(const std::string& name) {
    std::filesystem::path dir = ScratchFolder() / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

// The input as the content of the file at path.
inline void WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
}

// A trap the fuzzer reports as a finding: a property of the reader that must hold.
#define FUZZ_REQUIRE(condition) \
    do {                        \
        if (!(condition)) __builtin_trap(); \
    } while (0)

}  // namespace brenvik::fuzz
