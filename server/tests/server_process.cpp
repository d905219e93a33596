#include "server_process.h"

#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <stdexcept>

extern char** environ;

namespace brenvik::server::testing {

namespace {
// The pointers lead into the strings of args, so args must stay alive and unchanged until the
// process is spawned. posix_spawn needs the closing null pointer to find the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}
}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& extra) {
    // The server ends with this process even if it is killed before the destructor runs.
    std::vector<std::string> args = {BRENVIK_SERVER_EXE, "--data-dir", dir.string(), "--listen", "127.0.0.1:0",
                                     "--parent-pid", std::to_string(getpid())};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto argv = Argv(args);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string text;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    line_ = text.substr(0, text.find('\n'));
    size_t colon = line_.rfind(':');
    if (line_.rfind("listening on http://", 0) != 0 || colon == std::string::npos) {
        StopWith(SIGKILL);  // the destructor does not run for a constructor that throws
        throw std::runtime_error("the server did not start: \"" + text + "\"");
    }
    port_ = std::stoi(line_.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) StopWith(SIGKILL);
}

int ServerProcess::StopWith(int signal) {
    if (pid_ <= 0) return endStatus_;
    if (signal) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return endStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool ServerProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    pid_ = -1;
    endStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int RunServerToEnd(const std::filesystem::path& dir, const std::vector<std::string>& extra,
                   std::optional<std::chrono::milliseconds> signalAfter, std::chrono::seconds limit,
                   std::string* errText) {
    std::vector<std::string> args = {BRENVIK_SERVER_EXE, "--data-dir", dir.string(), "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    int err[2];
    if (pipe(err) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    auto argv = Argv(args);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (rc != 0) {
        close(err[0]);
        return -1;
    }
    const auto start = std::chrono::steady_clock::now();
    bool signalled = false;
    std::string text;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        const auto now = std::chrono::steady_clock::now();
        if (now - start > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(err[0]);
            if (errText) *errText = text;
            return -1;
        }
        if (signalAfter && !signalled && now - start >= *signalAfter) {
            kill(pid, SIGTERM);
            signalled = true;
        }
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buf[4096];
            ssize_t n = read(err[0], buf, sizeof buf);
            if (n > 0) text.append(buf, static_cast<size_t>(n));
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));  // closed early
        }
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(err[0]);
    if (errText) *errText = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ServerProcess::StopWithin(int signal, std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            StopWith(SIGKILL);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Standard output and standard error arrive mixed in one text. The result is -1 when the command
// cannot be started or is ended by a signal, and outText is left alone if it never started.
int RunAdmin(const std::filesystem::path& dir, const std::vector<std::string>& extra, std::string* outText) {
    std::vector<std::string> args = {BRENVIK_SERVER_EXE, "admin", "--data-dir", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto argv = Argv(args);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while (rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (rc != 0) return -1;
    int status = 0;
    // The wait comes after the pipe has been read to its end. A child with more output than the
    // pipe holds would otherwise block while the parent waits for it.
    waitpid(pid, &status, 0);
    if (outText) *outText = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace brenvik::server::testing
