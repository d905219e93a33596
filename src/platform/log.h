#pragma once
// Process-wide log. Lines go to stderr as "[level] text"; tests may capture them with a sink.
#include <functional>
#include <string>
#include <string_view>

namespace brenvik {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Replaces where lines go (nullptr restores stderr). Returns the previous sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Lines below this level are dropped (default Info; BRENVIK_LOG=debug lowers it). Returns the
// previous level, so a test that quiets the log can put it back.
LogLevel SetMinimumLevel(LogLevel level);
}  // namespace Log

}  // namespace brenvik
