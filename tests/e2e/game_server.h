#pragma once
// A real brenvik-server for end-to-end runs: started on a free loopback port in a folder of
// its own (scripts/run-server), stopped when this goes out of scope.
#include <filesystem>
#include <string>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {

class GameServer {
public:
    // options: more arguments for the server ("--no-seed": no seeded content or message).
    explicit GameServer(const std::string& options = "");
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    bool ok() const { return !clientJson.empty(); }
    // Stops the server, sets the keys of settingsJson (an object) in its server.json and starts
    // it again (on a new port; clientJson names the new address). False when it did not start.
    bool Restart(const std::string& settingsJson);
    // Runs `brenvik-server admin --data-dir DIR ARGS` and returns what it printed.
    std::string Admin(const std::string& args) const;

    ScopedTempDir dir{"brenvik-server-e2e"};
    std::string clientJson;  // DIR/client.json once listening
    std::string startError;
};

// The game's arguments for a run against server with its data in dataDir.
std::vector<std::string> OnlineArgs(const GameServer& server, const std::filesystem::path& dataDir);

// Stops the test at once when the server did not start, saying why.
#define REQUIRE_SERVER(server) \
    ASSERT_TRUE(server.ok()) << "brenvik-server did not start: " << server.startError

}  // namespace brenvik::e2e
