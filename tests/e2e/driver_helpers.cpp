#include "e2e/driver_helpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

namespace brenvik::e2e {
namespace fs = std::filesystem;

std::vector<Json> RunResult::States() const {
    std::vector<Json> out;
    // Only JSON objects with a "frame" key count as states; other output, JSON or not, is passed
    // over.
    for (const std::string& line : lines)
        if (auto doc = JsonReader::Parse(line); doc && doc->is_object() && doc->contains("frame"))
            out.push_back(*doc);
    return out;
}

Json RunResult::AllEvents() const {
    Json all = Json::array();
    for (const Json& state : States())
        for (const Json& e : JsonReader::Arr(state, "events")) all.push_back(e);
    return all;
}

std::vector<std::string> RunResult::Errors() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (auto doc = JsonReader::Parse(line); doc && doc->is_object() && doc->contains("error"))
            out.push_back(JsonReader::Str(*doc, "error"));
    return out;
}

fs::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    for (;;) {
        // create_directory returns false for a folder that already exists, so a number in use
        // leads to another try and the result is always new.
        fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
}

RunResult RunScript(const std::string& script, const std::vector<std::string>& extraArgs) {
    fs::path dir = MakeTempDir("brenvik-run");
    fs::path scriptFile = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game opens it.
    std::ofstream(scriptFile) << script;
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + BRENVIK_EXE +
                      "' --headless --script '" + scriptFile.string() + "'";
    // Each argument stands in single quotes, so it may contain spaces but no single quote.
    for (const std::string& a : extraArgs) cmd += " '" + a + "'";
    cmd += " 2>'" + (dir / "stderr.txt").string() + "'";
    RunResult result;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return result;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // The pipe is read to its end first; a game blocked on a full pipe would never exit.
    int status = pclose(pipe);
    // -1 stands for an end without an exit code, the same value as when nothing could be run.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    std::ifstream err(dir / "stderr.txt");
    std::ostringstream errText;
    errText << err.rdbuf();
    result.errors = errText.str();
    fs::remove_all(dir);
    return result;
}

// dataDir belongs to the caller and outlives the run, so a second run on it continues from the
// first one's files.
RunResult RunPlayfieldFixture(const std::string& script, const std::filesystem::path& dataDir) {
    const std::string assets = (std::filesystem::path(BRENVIK_FIXTURES) / "playfield_small").string();
    return RunScript(script, {"--data-dir", dataDir.string(), "--assets", assets, "--seed", "5",
                              "--size", "540x960", "--frame-budget", "1500"});
}

std::string TodayUtc() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &tm);
    return text;
}

}  // namespace brenvik::e2e
