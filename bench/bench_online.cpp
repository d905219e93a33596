// Requests in flight must not slow the frame: the game screen (headless engine, shipped
// catalogue, 1080x1920, software draw) runs frames with no request in flight and with 50 in
// flight against a loopback server, in one run. The server holds each request for a while
// and each one that finishes is sent again, so 50 stay in flight and callbacks keep arriving.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/headless_game.h"
#include "core/game_controller.h"
#include "platform/engine.h"
#include "platform/web_requests.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

class Bench {
public:
    static Bench& Shared() {
        static Bench bench;
        return bench;
    }
    bool ok() const { return ok_; }
    Engine& engine() { return game_.engine(); }

    // Keeps n requests in flight until stopped.
    void Fill(int n) {
        refill_ = true;
        for (int i = 0; i < n; ++i) Send();
    }
    void Stop() {
        refill_ = false;
        while (WebRequests::Instance().InFlight() > 0) {
            WebRequests::Instance().WaitForCompletion(0.05);
            WebRequests::Instance().Poll();
        }
    }
    long long answered() const { return answered_; }

private:
    void Send() {
        WebRequests::Instance().Get(url_, {{"geo", "DE"}}, [this](bool ok, const std::string&) {
            if (ok) ++answered_;
            if (refill_) Send();
        });
    }

    Bench() : game_({.name = "bench-online"}) {
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server_.set_tcp_nodelay(true);
        server_.Get("/hold", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content(R"({"res":true})", "application/json");
        });
        int port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url_ = "http://127.0.0.1:" + std::to_string(port) + "/hold";
        WebRequests::Instance().SetOffline(false);  // the game itself stays without settings
        if (!game_.ok()) return;
        game_.Frames(60);
        ok_ = GameController::Instance() != nullptr;
    }
    ~Bench() {
        Stop();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    HeadlessGame game_;
    httplib::Server server_;
    std::thread thread_;
    std::string url_;
    std::atomic<bool> refill_{false};
    long long answered_ = 0;
    bool ok_ = false;
};

// One frame (behaviour, layout, software draw, and the poll of finished requests) of the game
// screen; the argument is the number of requests kept in flight.
void BM_GameFrameWithRequestsInFlight(benchmark::State& state) {
    Bench& b = Bench::Shared();
    if (!b.ok()) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    const int inFlight = static_cast<int>(state.range(0));
    b.Fill(inFlight);
    long long before = b.answered();
    for (auto _ : state) b.engine().StepFixed();
    state.counters["answered"] = static_cast<double>(b.answered() - before);
    state.counters["inFlight"] = WebRequests::Instance().InFlight();
    b.Stop();
}
BENCHMARK(BM_GameFrameWithRequestsInFlight)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace brenvik

BENCHMARK_MAIN();
