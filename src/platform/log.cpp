#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace brenvik::Log {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    // The environment is read once, on first use; a later SetMinimumLevel overrides it.
    static LogLevel level = [] {
        const char* env = std::getenv("BRENVIK_LOG");
        return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
    }();
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    if (CurrentSink()) {
        CurrentSink()(level, text);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

Sink SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogLevel SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    return std::exchange(MinimumLevel(), level);
}

}  // namespace brenvik::Log
