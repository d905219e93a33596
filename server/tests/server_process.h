#pragma once
// brenvik-server as a child process, for what only a whole process shows: start-up output,
// files written at start, signals, crashes, several nodes on one database.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brenvik::server::testing {

class ServerProcess {
public:
    // Starts the binary with --data-dir dir --listen 127.0.0.1:0 and extra arguments, and
    // waits (up to 60 s) for its "listening on" line.
    ServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& extra = {});
    ~ServerProcess();  // SIGKILL when still running

    const std::string& firstLine() const { return line_; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Sends a signal (none for 0) and waits for the exit; returns the exit status (128 +
    // signal when killed).
    int StopWith(int signal);
    // False once the process has ended (it is then reaped; StopWith(0) gives its status).
    bool Running();
    // The same, waiting at most `limit`; -1 when the server was still running then (it is
    // killed).
    int StopWithin(int signal, std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int endStatus_ = -1;  // the status Running() reaped
    int port_ = 0;
    std::string line_;
};

// Starts the server as the constructor above does but waits for its end instead, sending
// SIGTERM after `signalAfter` when that is set. A server still running after `limit` is
// killed and -1 returned; otherwise the exit status. *err gets its standard error.
int RunServerToEnd(const std::filesystem::path& dir, const std::vector<std::string>& extra,
                   std::optional<std::chrono::milliseconds> signalAfter, std::chrono::seconds limit,
                   std::string* err);

// Runs "brenvik-server admin --data-dir dir args..." and returns its exit status and output.
int RunAdmin(const std::filesystem::path& dir, const std::vector<std::string>& args, std::string* out);

}  // namespace brenvik::server::testing
