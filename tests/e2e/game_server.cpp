#include "e2e/game_server.h"

#include <unistd.h>

#include <cstdio>

#include "platform/file_util.h"

namespace brenvik::e2e {
namespace fs = std::filesystem;
namespace {

fs::path BuildDir() { return fs::path(BRENVIK_EXE).parent_path(); }
fs::path RunServerScript() { return fs::path(BRENVIK_ASSETS).parent_path() / "scripts" / "run-server"; }

// status receives the raw wait status, of which only zero is meaningful here. If the pipe cannot
// be opened it stays untouched, so callers also check that the printed path exists.
std::string Capture(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

// The trailing space matters: the text is put directly before a command as its environment
// setting.
std::string ServerEnv() { return "BRENVIK_SERVER='" + (BuildDir() / "brenvik-server").string() + "' "; }

// The server ends with this test process, even when the process is killed at its time limit
// and never reaches the destructor's stop.
std::string WithTest(const std::string& options) { return "--parent-pid " + std::to_string(getpid()) + " " + options; }

}  // namespace

GameServer::GameServer(const std::string& options) {
    int status = 0;
    std::string out = Capture(ServerEnv() + "'" + RunServerScript().string() + "' start '" + dir.string() +
                                  "' " + WithTest(options) + " 2>&1",
                              &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (status == 0 && fs::exists(out))
        clientJson = out;
    else
        startError = out;
}

bool GameServer::Restart(const std::string& settingsJson) {
    Capture(ServerEnv() + "'" + RunServerScript().string() + "' stop '" + dir.string() + "' 2>&1");
    std::optional<Json> settings = JsonReader::Parse(ReadFile(dir.path / "server.json").value_or("{}"));
    std::optional<Json> changes = JsonReader::Parse(settingsJson);
    if (!settings || !changes) return false;
    settings->update(*changes);
    if (!WriteFileAtomic(dir.path / "server.json", settings->dump())) return false;
    clientJson.clear();
    int status = 0;
    std::string out = Capture(ServerEnv() + "'" + RunServerScript().string() + "' start '" + dir.string() +
                                  "' " + WithTest("") + " 2>&1",
                              &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (status == 0 && fs::exists(out)) clientJson = out;
    else startError = out;
    return ok();
}

// Runs before the member dir removes its folder, which the stop command still needs to find the
// server.
GameServer::~GameServer() {
    Capture(ServerEnv() + "'" + RunServerScript().string() + "' stop '" + dir.string() + "' 2>&1");
}

std::string GameServer::Admin(const std::string& args) const {
    return Capture("'" + (BuildDir() / "brenvik-server").string() + "' admin --data-dir '" + dir.string() + "' " +
                   args + " 2>&1");
}

std::vector<std::string> OnlineArgs(const GameServer& server, const fs::path& dataDir) {
    return {"--data-dir", dataDir.string(), "--online", server.clientJson};
}

}  // namespace brenvik::e2e
