#pragma once
// Runs the real game binary headless on a script and collects what it printed.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json_reader.h"

namespace brenvik::e2e {

struct RunResult {
    int exitStatus = -1;
    std::vector<std::string> lines;  // standard output, one entry per line
    std::string errors;              // standard error
    // The JSON objects printed by `state`, in order.
    std::vector<Json> States() const;
    // Every state's "events" (each lists what happened since the state before), joined.
    Json AllEvents() const;
    // The {"error": ...} lines.
    std::vector<std::string> Errors() const;
};

// A fresh, empty folder under the system temporary folder, removed by the caller if it wants.
std::filesystem::path MakeTempDir(const std::string& prefix);

// A fresh temporary folder that is removed with everything in it when this goes out of scope.
struct ScopedTempDir {
    explicit ScopedTempDir(const std::string& prefix) : path(MakeTempDir(prefix)) {}
    ~ScopedTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    operator const std::filesystem::path&() const { return path; }
    std::string string() const { return path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::filesystem::path path;
};

// Seconds from a board's completion until the share step it opened shows its buttons: the
// solved board's wave (at most 0.85 s; none with reduced motion), then the step's 1.5 s to
// its buttons, and a margin.
inline constexpr double kShareStepSeconds = 2.5;

// Script lines that wait for the share step a completed board opened and dismiss it, which
// completes the level (its popup opens half a second later).
inline std::string FinishShareStep() { return "tick " + std::to_string(kShareStepSeconds) + "\ntap DismissBtn\n"; }
// Taps a button once it can be tapped: for what opens when the server has answered, which
// takes longer on a loaded machine.
inline std::string TapWhenReady(const std::string& button) { return "await " + button + "\ntap " + button + "\n"; }
// A new player's first online start opens the one-time and then the daily reward popup, one
// after the other; both taken.
inline std::string TakeFirstStartRewards() {
    return TapWhenReady("Popup_oneTimeRewPopup/Card/OkButton") + "tick 0.6\n" +
           TapWhenReady("Popup_DailyRewardPopup/Card/OkButton") + "tick 0.6\n";
}

// Whether some entry of list contains part (request paths, messages and the like).
inline bool HasPart(const std::vector<std::string>& list, const std::string& part) {
    for (const auto& s : list)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// Whether a JSON list (of a state: buttons, popups, texts) holds the string.
inline bool Has(const Json& list, const std::string& name) {
    for (const Json& v : list)
        if (v == name) return true;
    return false;
}

// Today's date in UTC as "yyyyMMdd", the name of the day's puzzle.
std::string TodayUtc();

// Runs BRENVIK_EXE --headless with extra arguments and the script on standard input.
RunResult RunScript(const std::string& script, const std::vector<std::string>& extraArgs = {});

// The same on the play-field fixture (tests/fixtures/playfield_small) at 540x960 with seed 5 and
// a frame budget of 1500, keeping its files in dataDir.
RunResult RunPlayfieldFixture(const std::string& script, const std::filesystem::path& dataDir);

}  // namespace brenvik::e2e
