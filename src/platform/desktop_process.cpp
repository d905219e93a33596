/*
 * Starts other programs with posix_spawnp and either collects what they print or leaves them
 * running. Both entry points turn the caller's strings into a null-terminated argument array,
 * redirect the child's streams through file actions and pass on this process's environment. Output
 * reads a pipe to its end and then reaps the child, while Launch remembers the child's id and
 * leaves the reaping to a later call. Under Emscripten both just report failure.
 */
#include "platform/desktop_process.h"

#ifdef __EMSCRIPTEN__

// A browser runs no programs: there is nothing to start.
namespace brenvik::DesktopProcess {
std::optional<std::string> Output(const std::vector<std::string>&) { return std::nullopt; }
bool Launch(const std::vector<std::string>&) { return false; }
}  // namespace brenvik::DesktopProcess

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace brenvik::DesktopProcess {
namespace {

// The pointers lead into argv's own strings, so argv must stay alive and unchanged while the
// result is used.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::optional<std::string> Output(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = ArgvPointers(argv);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, the read loop below would never see end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[512];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    // Reaping comes after reading, because a child blocked on a full pipe would never exit.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

bool Launch(const std::vector<std::string>& argv) {
    // Openers exit on their own; collect those that have, so none lingers as a zombie.
    static std::vector<pid_t> launched;
    // waitpid gives 0 while the child still runs; an exited child or an error drops the entry.
    std::erase_if(launched, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    if (argv.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = ArgvPointers(argv);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    launched.push_back(pid);
    return true;
}

}  // namespace brenvik::DesktopProcess

#endif
