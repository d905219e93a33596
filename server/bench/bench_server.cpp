// Load benchmark of brenvik-server over loopback with wrk: requests per second and p50/p99
// latency of getGameParameters, authenticate, saveProgress and getProgress (and the trivial
// connectivity path as the ceiling), at 4, 64, 256 and 1,000 connections, on SQLite and on
// PostgreSQL, counting server crashes (any fails the benchmark);
// then two server nodes on one PostgreSQL. Bounded in time: BENCH_SECONDS per run (default 3).
// Without wrk or PostgreSQL the affected runs are skipped with a note.
#include <httplib.h>
#include <pqxx/pqxx>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "content_files.h"
#include "crypto.h"
#include "raw_connection.h"
#include "server_process.h"

namespace fs = std::filesystem;
using namespace brenvik::server;
using namespace brenvik::server::testing;

namespace {

const std::string kIv = "BenchBenchBenchBenchBenchBench32";
const std::string kPwd = "bench6";
constexpr int kPlayers = 400;

struct Result {
    double rps = 0, p50 = 0, p99 = 0;  // latency in ms
    long long errors = 0;
    bool ok = false;
};

std::string RunCapture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

double Millis(const std::string& number, const std::string& unit) {
    double v = std::stod(number);
    if (unit == "us") return v / 1000.0;
    if (unit == "s") return v * 1000.0;
    return v;
}

Result ParseWrk(const std::string& out) {
    Result r;
    std::smatch m;
    if (std::regex_search(out, m, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) {
        r.rps = std::stod(m[1]);
        r.ok = true;
    }
    if (std::regex_search(out, m, std::regex(R"(\n\s+50%\s+([0-9.]+)(us|ms|s))"))) r.p50 = Millis(m[1], m[2]);
    if (std::regex_search(out, m, std::regex(R"(\n\s+99%\s+([0-9.]+)(us|ms|s))"))) r.p99 = Millis(m[1], m[2]);
    if (std::regex_search(out, m, std::regex(R"(Non-2xx or 3xx responses:\s+(\d+))"))) r.errors += std::stoll(m[1]);
    if (std::regex_search(out, m, std::regex(R"(Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+))")))
        r.errors += std::stoll(m[1]) + std::stoll(m[2]) + std::stoll(m[3]) + std::stoll(m[4]);
    return r;
}

std::string LuaList(const std::vector<std::string>& items) {
    std::string s = "{";
    for (const auto& i : items) s += "\"" + i + "\",";
    return s + "}";
}

// The wrk scripts of one server: each request picks the next player.
struct Scripts {
    fs::path params, auth, save, load;
};

Scripts ScriptPaths(const fs::path& dir) {
    return {dir / "params.lua", dir / "auth.lua", dir / "save.lua", dir / "load.lua"};
}

Scripts WriteScripts(const fs::path& dir, const std::vector<std::string>& creds,
                     const std::vector<std::string>& tokens) {
    Scripts s = ScriptPaths(dir);
    std::ofstream(s.params) << R"(wrk.headers["maxdate"] = "2099-01-01 00:00:00"
wrk.headers["geo"] = "US"
wrk.path = "/api/getGameParameters"
)";
    std::ofstream(s.auth) << "creds = " << LuaList(creds) << R"(
n = 0
request = function()
  n = n + 1
  return wrk.format("POST", "/api/authenticate",
    {["Content-Type"] = "application/x-www-form-urlencoded"}, "cred=" .. creds[(n % #creds) + 1])
end
)";
    std::ofstream(s.save) << "tokens = " << LuaList(tokens) << R"(
n = 0
request = function()
  n = n + 1
  local i = (n % #tokens) + 1
  return wrk.format("POST", "/api/saveProgress",
    {["Content-Type"] = "application/x-www-form-urlencoded"},
    "token=" .. tokens[i] .. "&userid=p" .. i .. "&coincnt=" .. n .. "&currlevelnum=12&currlevel=0,1,4")
end
)";
    std::ofstream(s.load) << "tokens = " << LuaList(tokens) << R"(
n = 0
request = function()
  n = n + 1
  local i = (n % #tokens) + 1
  return wrk.format("GET", "/api/getProgress", {["token"] = tokens[i], ["userid"] = "p" .. i})
end
)";
    return s;
}

// cpus: a taskset list ("8-10") that wrk runs on, or "" for any.
std::string WrkCommand(int port, int connections, int seconds, const fs::path& script, const std::string& path,
                       int threads = 6, const std::string& cpus = "") {
    std::ostringstream c;
    if (!cpus.empty()) c << "taskset -c " << cpus << " ";
    c << "wrk -t " << threads << " -c " << connections << " -d " << seconds << "s --latency";
    if (!script.empty()) c << " -s " << script.string();
    c << " http://127.0.0.1:" << port << path << " 2>&1";
    return c.str();
}

void Print(const std::string& backend, const std::string& what, int connections, const Result& r) {
    if (!r.ok) {
        std::printf("%-9s %-18s %4d  wrk gave no figures\n", backend.c_str(), what.c_str(), connections);
        return;
    }
    std::printf("%-9s %-18s %4d  %10.0f req/s  p50 %6.2f ms  p99 %6.2f ms%s\n", backend.c_str(), what.c_str(),
                connections, r.rps, r.p50, r.p99,
                r.errors ? ("  (" + std::to_string(r.errors) + " errors)").c_str() : "");
    std::fflush(stdout);
}

void WriteSettings(const fs::path& dir, const std::string& database) {
    fs::create_directories(dir);
    nlohmann::json s = {{"ivKey", kIv}, {"pwdKey", kPwd}, {"accessLog", ""}, {"threads", 320},
                        {"databaseConnections", 64}, {"database", database}, {"keepAliveRequests", 100000},
                        // The runs measure throughput: one load generator signs in as fast as it can.
                        {"signInsPerPlayerPerMinute", 0}, {"signInsPerAddressPerMinute", 0},
                        {"eventsPerAddressPerMinute", 0},
                        {"connectionsPerAddress", 4000}};  // every load connection is from loopback
    std::ofstream(dir / "server.json") << s.dump(2);
}

std::vector<std::string> Credentials() {
    std::vector<std::string> creds;
    for (int i = 1; i <= kPlayers; ++i) {
        std::string p = "p" + std::to_string(i);
        creds.push_back(EncryptBlob(p + ":" + p + "a" + kPwd, kIv));
    }
    return creds;
}

std::vector<std::string> SignIn(int port, const std::vector<std::string>& creds) {
    httplib::Client c("127.0.0.1", port);
    std::vector<std::string> tokens;
    for (const auto& cred : creds) {
        auto r = c.Post("/api/authenticate", httplib::Params{{"cred", cred}});
        if (!r || r->status != 200) throw std::runtime_error("sign-in failed during set-up");
        tokens.push_back(nlohmann::json::parse(r->body)["Token"]);
    }
    return tokens;
}

// BENCH_ONLY, a regular expression, keeps the runs whose "backend endpoint connections"
// it finds (say "sqlite saveProgress 256"); the two-node run is named "nodes", the hostile
// clients' run "attack".
bool Wanted(const std::string& name) {
    const char* only = std::getenv("BENCH_ONLY");
    return !only || std::regex_search(name, std::regex(only));
}

int crashes = 0;  // of every run; any fails the benchmark

void BenchOne(const std::string& backend, const std::string& database, const fs::path& dir, int seconds) {
    struct Run {
        const char* what;
        fs::path script;
        const char* path;
    };
    const Scripts s = ScriptPaths(dir);
    const Run runs[] = {{"connectivity", {}, "/connectivity"},
                        {"getGameParameters", s.params, ""},
                        {"authenticate", s.auth, ""},
                        {"saveProgress", s.save, ""},
                        {"getProgress", s.load, ""}};
    const int connections[] = {4, 64, 256, 1000};
    auto name = [&](const Run& run, int conns) { return backend + " " + run.what + " " + std::to_string(conns); };
    bool any = false;
    for (int conns : connections)
        for (const Run& run : runs) any = any || Wanted(name(run, conns));
    if (!any) return;

    // Seeded content (a welcome message among it) with the default one-second cache: every
    // answer of getGameParameters loops over cached vectors that a refresh replaces meanwhile.
    WriteSettings(dir, database);
    auto server = std::make_unique<ServerProcess>(dir);
    auto creds = Credentials();
    WriteScripts(dir, creds, SignIn(server->port(), creds));
    for (int conns : connections)
        for (const Run& run : runs) {
            if (!Wanted(name(run, conns))) continue;
            Print(backend, run.what, conns,
                  ParseWrk(RunCapture(  // wrk needs a connection per thread at least
                      WrkCommand(server->port(), conns, seconds, run.script, run.path, std::min(6, conns)))));
            if (!server->Running()) {
                std::printf("%-9s %-18s %4d  THE SERVER CRASHED (status %d); started again\n", backend.c_str(),
                            run.what, conns, server->StopWith(0));
                ++crashes;
                server = std::make_unique<ServerProcess>(dir);
                WriteScripts(dir, creds, SignIn(server->port(), creds));
            }
        }
    server->StopWith(SIGTERM);
}

// Pins every thread of a running process to the cores first .. first + count - 1.
void PinProcess(pid_t pid, int first, int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c = first; c < first + count; ++c) CPU_SET(c, &set);
    std::error_code gone;  // a process or thread that ended meanwhile is left out
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

// Pins a process and its children (PostgreSQL's server and its helper processes; backends
// forked later inherit the pinning).
void PinProcessTree(pid_t root, int first, int count) {
    PinProcess(root, first, count);
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == root) PinProcess(std::stoi(name), first, count);
    }
}

// Two nodes on one PostgreSQL. Each node stands for a machine of its own: pinned to a core of
// its own (its load generator to two others, our own PostgreSQL to the rest), so one node
// alone is held back by its own processors, as behind a load balancer, rather than every
// process sharing this one machine's. saveProgress through node a alone, then through both at
// once; the sum shows whether throughput adds up. Without 12 cores, or with a PostgreSQL that
// is not ours (BRENVIK_TEST_PG), nothing is pinned and the run says so.
void BenchTwoNodes(const std::string& database, const fs::path& dir, int seconds, pid_t postgres) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const bool pinned = cores >= 12 && postgres > 0;
    if (pinned) PinProcessTree(postgres, 6, cores - 6);
    WriteSettings(dir / "a", database);
    WriteSettings(dir / "b", database);
    ServerProcess a(dir / "a", {"--no-seed"});
    ServerProcess b(dir / "b", {"--no-seed"});
    if (pinned) {
        PinProcess(a.pid(), 0, 1);
        PinProcess(b.pid(), 1, 1);
    }
    auto creds = Credentials();
    auto tokens = SignIn(a.port(), creds);  // tokens of node a serve on node b too
    Scripts s = WriteScripts(dir, creds, tokens);
    const std::string cpusA = pinned ? "2-3" : "", cpusB = pinned ? "4-5" : "";
    std::printf("two nodes: %s\n", pinned ? "each on 1 core of its own, its wrk on 2 others, PostgreSQL on the rest"
                                          : "sharing every core (fewer than 12, or not our PostgreSQL)");
    Result one = ParseWrk(RunCapture(WrkCommand(a.port(), 128, seconds, s.save, "", 2, cpusA)));
    Print("pg 1 node", "saveProgress", 128, one);
    Result ra, rb;
    std::thread ta([&] { ra = ParseWrk(RunCapture(WrkCommand(a.port(), 128, seconds, s.save, "", 2, cpusA))); });
    std::thread tb([&] { rb = ParseWrk(RunCapture(WrkCommand(b.port(), 128, seconds, s.save, "", 2, cpusB))); });
    ta.join();
    tb.join();
    Print("pg node a", "saveProgress", 128, ra);
    Print("pg node b", "saveProgress", 128, rb);
    std::printf("pg 2 nodes saveProgress total %10.0f req/s (one node: %.0f, %.2fx)\n", ra.rps + rb.rps, one.rps,
                one.rps > 0 ? (ra.rps + rb.rps) / one.rps : 0.0);
    a.StopWith(SIGTERM);
    b.StopWith(SIGTERM);
}


// Peak resident memory of a process so far, in MB.
double PeakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Sends what `next` makes until the server stops taking it, answers or `limit` bytes went;
// returns the bytes sent and the answer's status (0 for none).
std::pair<long long, int> Push(int port, const std::string& head, const std::function<std::string()>& next,
                               long long limit) {
    RawConnection c(port, "127.0.0.2");
    long long sent = 0;
    if (!c.Send(head)) return {0, 0};
    int status = 0;
    while (sent < limit) {
        const std::string piece = next();
        if (!c.Send(piece)) break;
        sent += static_cast<long long>(piece.size());
        if ((sent / static_cast<long long>(piece.size())) % 16 == 0)
            if ((status = StatusOf(c.ReadUntil("\r\n\r\n", std::chrono::milliseconds(1)))) != 0) break;
    }
    if (status == 0) status = StatusOf(c.ReadUntil("\r\n\r\n", std::chrono::seconds(2)));
    return {sent, status};
}

// What hostile clients send, from 127.0.0.2, against a server with its default limits: each
// request of the attack table in turn, then 1,000 idle and 300 slow-header connections (a
// header line every 2 s, reopened when closed) while wrk measures an ordinary client from
// 127.0.0.1. Prints each case's outcome, the ordinary client's figures without and with the
// flood, and the server's peak resident memory through it all.
void BenchAttack(const fs::path& dir, int seconds) {
    fs::create_directories(dir / "web");
    std::ofstream(dir / "web" / "brenvik.html") << "<!doctype html>";
    std::ofstream(dir / "web" / "brenvik.data") << std::string(10 << 20, 'd');
    fs::create_directories(dir / "data");
    nlohmann::json s = {{"ivKey", kIv}, {"pwdKey", kPwd}, {"accessLog", ""}, {"signInsPerPlayerPerMinute", 0},
                        {"signInsPerAddressPerMinute", 0}, {"eventsPerAddressPerMinute", 0}};
    std::ofstream(dir / "data" / "server.json") << s.dump(2);
    ServerProcess server(dir / "data", {"--no-seed", "--web", (dir / "web").string()});
    const int port = server.port();
    WriteScripts(dir, {}, {});
    std::printf("attack    (one address; the server's default limits)\n");

    const std::string kib(1024, 'a');
    auto [chunked, chunkedStatus] = Push(
        port, "POST /api/authenticate HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n\r\n",
        [&] { return "400\r\n" + kib + "\r\n"; }, 1LL << 30);
    std::printf("attack    chunked body of up to 1 GB: refused after %.1f MB sent (status %d)\n", chunked / 1048576.0,
                chunkedStatus);
    auto [gzip, gzipStatus] =
        Push(port, "POST /api/saveEvent HTTP/1.1\r\nHost: b\r\nContent-Encoding: gzip\r\nContent-Length: 62000\r\n\r\n",
             [&] { return kib; }, 62000);
    std::printf("attack    gzip body: status %d (%lld bytes sent)\n", gzipStatus, gzip);
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "X-" + std::to_string(i) + ": v\r\n";
    auto [headers, headersStatus] =
        Push(port, "GET /connectivity HTTP/1.1\r\nHost: b\r\n", [&] { return lines; }, 2000000LL * 10);
    std::printf("attack    2,000,000 header lines: refused after %.1f MB sent (status %d)\n", headers / 1048576.0,
                headersStatus);
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 1500; ++i) ranges += "," + std::to_string(i * 2) + "-" + std::to_string(i * 2);
    long long rangeBytes = 0;
    int rangeStatus = 0;
    for (int i = 0; i < 20; ++i) {
        httplib::Client c("127.0.0.1", port);
        auto r = c.Get("/play/brenvik.data", {{"Range", ranges}});
        if (r) rangeBytes += static_cast<long long>(r->body.size()), rangeStatus = r->status;
    }
    std::printf("attack    20 requests of 1,500 ranges of a 10 MB file: status %d, %.0f MB answered\n", rangeStatus,
                rangeBytes / 1048576.0);

    const Scripts sc = ScriptPaths(dir);
    Result calm = ParseWrk(RunCapture(WrkCommand(port, 8, seconds, sc.params, "", 2)));
    Print("attack", "calm: params", 8, calm);

    std::atomic<bool> flooding{true};
    std::atomic<long long> reopened{0};
    std::thread flood([&] {
        std::vector<RawConnection> idle, slow;
        for (int i = 0; i < 1000; ++i) idle.emplace_back(port, "127.0.0.2");
        for (int i = 0; i < 300; ++i) {
            slow.emplace_back(port, "127.0.0.2");
            slow.back().Send("GET /connectivity HTTP/1.1\r\nHost: b\r\n");
        }
        auto lastLine = std::chrono::steady_clock::now();
        while (flooding) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (auto& c : idle)
                if (!c.StillOpen()) {
                    c = RawConnection(port, "127.0.0.2");
                    ++reopened;
                }
            for (auto& c : slow)
                if (!c.StillOpen()) {
                    c = RawConnection(port, "127.0.0.2");
                    c.Send("GET /connectivity HTTP/1.1\r\nHost: b\r\n");
                    ++reopened;
                }
            if (std::chrono::steady_clock::now() - lastLine > std::chrono::seconds(2)) {
                for (auto& c : slow) c.Send("X-Slow: 1\r\n");
                lastLine = std::chrono::steady_clock::now();
            }
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the flood is in place
    Result flooded = ParseWrk(RunCapture(WrkCommand(port, 8, std::max(seconds, 12), sc.params, "", 2)));
    flooding = false;
    flood.join();
    Print("attack", "flood: params", 8, flooded);
    std::printf("attack    flood: 1,000 idle and 300 slow-header connections, %lld reopened after a close\n",
                reopened.load());
    std::printf("attack    peak resident memory of the server: %.0f MB\n", PeakMegabytes(server.pid()));
    const auto stopStart = std::chrono::steady_clock::now();
    if (server.StopWithin(SIGTERM, std::chrono::seconds(30)) < 0)
        std::printf("attack    SIGTERM to exit: more than 30 s (killed)\n");
    else
        std::printf("attack    SIGTERM to exit: %.2f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - stopStart).count());
}
}  // namespace

int main() {
    signal(SIGPIPE, SIG_IGN);
    int seconds = 3;
    if (const char* env = std::getenv("BENCH_SECONDS")) seconds = std::max(1, std::atoi(env));
    if (RunCapture("command -v wrk").empty()) {
        std::printf("bench_server: wrk is not installed (scripts/install-deps installs it); skipped\n");
        return 0;
    }
    fs::path work = fs::temp_directory_path() / ("brenvik-bench-" + HexEncode(RandomBytes(6)));
    fs::create_directories(work);
    int status = 0;
    std::printf("brenvik-server on loopback, wrk 6 threads, %d s per run\n", seconds);
    try {
        BenchOne("sqlite", "", work / "sqlite", seconds);
        if (Wanted("attack")) BenchAttack(work / "attack", seconds);

        // PostgreSQL: the one BRENVIK_TEST_PG names, else a throw-away cluster.
        std::string base = std::getenv("BRENVIK_TEST_PG") ? std::getenv("BRENVIK_TEST_PG") : "";
        fs::path cluster = work / "pg";
        bool ownCluster = false;
        if (base.empty()) {
            fs::create_directories(cluster);
            std::string out = RunCapture(std::string("bash ") + BRENVIK_PG_CLUSTER + " start " + cluster.string());
            if (out.rfind("host=", 0) == 0) {
                base = out.substr(0, out.find('\n'));
                ownCluster = true;
            } else {
                std::printf("postgres  skipped: no PostgreSQL cluster could be started: %s\n", out.c_str());
            }
        }
        if (!base.empty()) {
            std::string name = "brenvik_bench_" + Sha256Hex(RandomBytes(8)).substr(0, 10);
            {
                pqxx::connection admin(base + " dbname=postgres");
                pqxx::nontransaction tx(admin);
                tx.exec("CREATE DATABASE " + name);
            }
            BenchOne("postgres", base + " dbname=" + name, work / "postgres", seconds);
            pid_t postgres = 0;  // our own cluster's server process, which the two-node run pins
            if (ownCluster) std::ifstream(cluster / "data" / "postmaster.pid") >> postgres;
            if (Wanted("nodes")) BenchTwoNodes(base + " dbname=" + name, work / "nodes", seconds, postgres);
            pqxx::connection admin(base + " dbname=postgres");
            pqxx::nontransaction tx(admin);
            tx.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
        if (ownCluster) RunCapture(std::string("bash ") + BRENVIK_PG_CLUSTER + " stop " + cluster.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server: %s\n", e.what());
        status = 1;
    }
    std::printf("server crashes: %d\n", crashes);
    if (crashes) status = 1;
    std::error_code ec;
    fs::remove_all(work, ec);
    return status;
}
