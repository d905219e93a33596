// brenvik-server: the game's server. See --help, and server/README.md for the settings.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ad_admin.h"
#include "admin.h"
#include "content_admin.h"
#include "server_app.h"

using namespace brenvik::server;

namespace {

const char* kUsage = R"(brenvik-server: the Brenvik game server

  brenvik-server --data-dir DIR [--listen HOST:PORT] [--database URL] [--no-seed] [--web DIR]
      Serves the game's API (/api/...), the outside services for local play (/ip, /geo/ADDR,
      /connectivity) and the push channel (/push/...). Port 0 takes any free port. Prints
      "listening on http://HOST:PORT" once it accepts requests; stops cleanly on SIGTERM or
      SIGINT. The first start in an empty folder writes DIR/server.json (every setting, with
      fresh keys); the first start on a new database seeds today's daily puzzle, the special
      packs of the seed folder and a welcome message (--no-seed skips that). Once listening
      it writes DIR/client.json: what a game needs to use this server (api, publicIpUrl,
      geoUrl, connectivityTestUrl, pushUrl, ivKey, pwdKey).

  brenvik-server admin --data-dir DIR [--database URL] COMMAND ...
      Works on the same storage; "brenvik-server admin --help" lists the commands.

Options:
  --data-dir DIR     the server's folder (settings, SQLite file, content, access log)
  --listen HOST:PORT overrides "listen" of server.json (default 127.0.0.1:8080)
  --database URL     overrides "database": an SQLite file path or postgresql://...
  --no-seed          no content seeding on the first start
  --web DIR          serves the browser build in DIR (make web's build-web/) at /play/
  --parent-pid PID   stops when process PID ends (for tests and scripts that start a server)
  --allow-plain-http listens without TLS on an address other than loopback (only behind a
                     front that terminates TLS: player ids and tokens travel in every request)
  --help             this text
)";

struct Options {
    std::string dataDir, listen, database, web, parentPid;
    bool noSeed = false, help = false, allowPlainHttp = false;
    std::vector<std::string> rest;  // after "admin"
    bool admin = false;
};

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--listen") {
            if (!value(o.listen)) return false;
        } else if (a == "--database") {
            if (!value(o.database)) return false;
        } else if (a == "--parent-pid") {
            if (!value(o.parentPid)) return false;
            if (o.parentPid.empty() || o.parentPid.find_first_not_of("0123456789") != std::string::npos ||
                o.parentPid.size() > 9) {
                error = "--parent-pid needs a process id";
                return false;
            }
        } else if (a == "--web") {
            if (!value(o.web)) return false;
        } else if (a == "--no-seed") {
            o.noSeed = true;
        } else if (a == "--allow-plain-http") {
            o.allowPlainHttp = true;
        } else if (a == "--help" || a == "-h") {
            if (o.admin) o.rest.push_back(a);
            else o.help = true;
        } else if (a == "admin" && !o.admin) {
            o.admin = true;
        } else if (o.admin) {
            o.rest.push_back(a);
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

ServerSettings LoadSettings(const Options& o) {
    ServerSettings settings = ServerSettings::LoadOrCreate(o.dataDir, nullptr);
    if (!o.listen.empty()) settings.listen = o.listen;
    if (!o.database.empty()) settings.database = o.database;
    settings.allowPlainHttp = o.allowPlainHttp;
    if (!o.web.empty()) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(o.web) / "brenvik.html"))
            throw std::runtime_error("--web " + o.web + ": no brenvik.html there (run make web)");
        settings.webDir = std::filesystem::absolute(o.web);
    }
    return settings;
}

// The thread that takes SIGTERM and SIGINT. Before the server serves, a signal or the end of
// the start-up time ends the process at once (nothing has been answered yet, and a start-up
// step that hangs cannot be interrupted any other way); once it serves, a signal stops it
// cleanly. The same holds for the end of the --parent-pid process: a test killed at its time
// limit leaves no server behind.
class StartWatch {
public:
    explicit StartWatch(const sigset_t& signals) : signals_(signals), thread_([this] { Run(); }) {}
    ~StartWatch() { Finish(); }

    void SetLimit(int seconds) { limitSeconds_ = seconds; }
    // A process whose end stops this server too (--parent-pid).
    void StopWithProcess(pid_t pid) { parent_ = pid; }
    void Serving(std::function<void()> stop) {
        std::lock_guard lock(mutex_);
        stop_ = std::move(stop);
    }
    // Served to the end: the waiting thread ends.
    void Finish() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        const auto started = std::chrono::steady_clock::now();
        const timespec tick{0, 100 * 1000 * 1000};
        while (!done_) {
            siginfo_t info{};
            const int sig = sigtimedwait(&signals_, &info, &tick);
            std::lock_guard lock(mutex_);
            const bool orphaned = parent_ > 0 && ::kill(parent_, 0) != 0 && errno == ESRCH;
            if (sig > 0 || orphaned) {
                if (sig > 0) std::fprintf(stderr, "brenvik-server: stopping (%s)\n", strsignal(sig));
                else std::fprintf(stderr, "brenvik-server: stopping (process %d has ended)\n", static_cast<int>(parent_));
                if (!stop_) {
                    std::fprintf(stderr, "brenvik-server: stopped before it began serving\n");
                    std::_Exit(1);
                }
                stop_();
                return;
            }
            if (!stop_ && std::chrono::steady_clock::now() - started > std::chrono::seconds(limitSeconds_.load())) {
                std::fprintf(stderr,
                             "brenvik-server: did not begin serving within %d s (\"startSeconds\"); giving up\n",
                             limitSeconds_.load());
                std::_Exit(1);
            }
        }
    }

    sigset_t signals_;
    std::atomic<int> limitSeconds_{60};
    std::atomic<pid_t> parent_{0};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::function<void()> stop_;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    // Request threads free what the database thread allocated and the other way round. With
    // glibc's default trimming each thread's heap then goes back to the kernel and is faulted
    // in again many times a second, every return a TLB shoot-down on all cores (it more than
    // halved the saves per second). Up to 64 MB of free heap stays with the process instead.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "brenvik-server: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (o.admin && (o.rest.empty() || o.rest[0] == "--help" || o.rest[0] == "help")) {
        std::fputs(AdminUsage(), stdout);
        return o.rest.empty() ? 2 : 0;
    }
    if (o.dataDir.empty()) {
        std::fprintf(stderr, "brenvik-server: --data-dir is required\n\n%s", kUsage);
        return 2;
    }

    if (o.admin) {
        try {
            ServerSettings settings = LoadSettings(o);
            auto ctx = OpenContext(settings, SystemNow);
            return RunAdmin(*ctx, o.rest);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brenvik-server: %s\n", e.what());
            return 1;
        }
    }

    // Signals go to one thread that waits for them; the workers never see them. It runs from
    // the first moment, so a signal during start-up (opening storage, seeding, making the
    // request threads) ends the process too, and a start that takes longer than "startSeconds"
    // is given up with an error rather than left hanging without serving.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    StartWatch watch(stopSignals);
    if (!o.parentPid.empty()) watch.StopWithProcess(static_cast<pid_t>(std::stoi(o.parentPid)));

    try {
        ServerSettings settings = LoadSettings(o);
        watch.SetLimit(settings.startSeconds);
        // Refused now with its cause rather than at the first write a player makes.
        CheckWritableFolder(settings.dataDir);
        ServerApp app(settings);
        if (app.context().freshStorage && !o.noSeed) {
            SeedContent(app.context());
            std::fprintf(stderr, "seeded %d house ads\n", SeedHouseAds(app.context(), DefaultAdsSeedDir()));
        }
        std::string url = app.Bind();
        watch.Serving([&app] { app.Stop(); });
        struct Unwatch {  // the watch lets go of app before app is gone, whatever happens
            StartWatch& watch;
            ~Unwatch() { watch.Finish(); }
        } unwatch{watch};
        std::printf("listening on %s\n", url.c_str());
        std::fflush(stdout);
        bool ok = app.Serve();
        std::fprintf(stderr, "brenvik-server: stopped\n");
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brenvik-server: %s\n", e.what());
        return 1;
    }
}
