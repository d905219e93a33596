// Long play: the shipped game played level after level through the headless driver, as a
// player would (spell every target, dismiss the share panel, take the next level from the
// level-complete popup), with the resident memory, the cost of an idle frame's update (no
// input, no drawing) and of an idle frame drawn in full after 10, 100, 300 and 1,000 levels.
// Pooled objects that are idle cost nothing per frame, pools give back what they have not used
// for a while and pictures are kept only while shown (and a few besides), so no figure should
// follow the number of levels played or the largest level seen. The levels are played without
// drawing, which would only make the run slower.
//
// The run is made twice: offline, and online against a brenvik-server started on loopback for
// it (scripts/run-server, as the tests start one), as players play: the first start's reward
// popups and message, the banner, the interstitials between levels, and each level's progress
// sent to the server.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/headless_game.h"
#include "app/script_driver.h"
#include "core/game_controller.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/web_requests.h"
#include "shell/house_ad_view.h"

namespace brenvik {
namespace {

// Bytes the allocator has handed out and not had back (RSS also counts what it keeps free).
double HeapInUseMegabytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace fs = std::filesystem;

// A brenvik-server on a free loopback port in a folder of its own, stopped at the end.
class LoopbackServer {
public:
    LoopbackServer() : dir_(fs::temp_directory_path() / ("brenvik-bench-long-server-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        std::string out = Shell("start");
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        if (fs::exists(out)) clientJson_ = out;
        else std::fprintf(stderr, "brenvik-server did not start: %s\n", out.c_str());
    }
    ~LoopbackServer() {
        Shell("stop");
        fs::remove_all(dir_);
    }
    const fs::path& clientJson() const { return clientJson_; }

private:
    std::string Shell(const std::string& what) const {
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        const fs::path script = fs::path(BRENVIK_ASSETS).parent_path() / "scripts" / "run-server";
        const std::string cmd = "BRENVIK_SERVER='" + (build / "brenvik-server").string() + "' '" + script.string() +
                                "' " + what + " '" + dir_.string() + "' 2>&1";
        std::string out;
        if (FILE* pipe = popen(cmd.c_str(), "r")) {
            char buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
            pclose(pipe);
        }
        return out;
    }
    fs::path dir_;
    fs::path clientJson_;
};

int Run(const char* label, const fs::path& online) {
    int status = 0;
    {
        HeadlessGame game({.name = "bench-long", .online = online});
        if (!game.ok()) {
            std::fprintf(stderr, "%s\n", game.error().c_str());
            return 1;
        }
        Engine& engine = game.engine();
        engine.SetDrawEveryFrame(false);
        ScriptDriver driver(engine);
        RegisterGameSceneCommands(driver);
        driver.SetFrameBudget(1LL << 40);
        std::ostringstream out;
        auto run = [&](const std::string& line) {
            out.str("");
            return driver.Execute(line, out);
        };
        // Taps name when it can be tapped now; false when it cannot.
        auto tapIfThere = [&](const std::string& name) {
            return !driver.WhyNotTappable(name) && run("tap " + name);
        };
        // Whatever the server's answers opened over the game: reward popups, a message, an
        // interstitial (closable after its countdown).
        // Returns how many it closed.
        auto clear = [&] {
            int closed = 0;
            for (int round = 0; round < 4; ++round) {
                int now = 0;
                if (HouseAdView* ads = HouseAdView::Instance(); ads && ads->overlay() != HouseAdView::Overlay::None) {
                    run("tick 3.2");
                    now += tapIfThere("CloseAdButton");
                }
                for (const char* name : {"Popup_oneTimeRewPopup/Card/OkButton", "Popup_DailyRewardPopup/Card/OkButton",
                                         "DismissBtn"})
                    now += tapIfThere(name);
                if (!now) break;
                closed += now;
                run("tick 0.6");
            }
            return closed;
        };
        run("tick 0.1");
        if (!online.empty()) {
            // The first start's two reward cards and message come once the server has
            // answered, one after the other in the order the game queues them.
            int taken = 0;
            for (int i = 0; i < 120 && taken < 3; ++i) {
                taken += clear();
                if (taken < 3) run("wait 0.25");
            }
        }
        run("play");  // from the home screen
        run("tick 0.6");

        std::printf("%s\n", label);
        std::printf("%8s %8s %10s %10s %16s %16s %10s %12s\n", "levels", "at level", "RSS MB", "heap MB",
                    "update ms/frame", "drawn ms/frame", "objects", "live comps");
        int played = 0;
        for (int checkpoint : {10, 100, 300, 1000}) {
            for (; played < checkpoint; ++played) {
                GameController* gc = GameController::Instance();
                if (!gc || !gc->CurrentActiveLevel()) {
                    status = 1;
                    break;
                }
                // Held, so that a new level cannot take its place in memory.
                std::shared_ptr<ActiveLevel> level = gc->CurrentActiveLevel();
                for (const WordData& w : gc->CurrentActiveLevel()->levelData->Words()) {
                    run("select " + w.Word);
                    run("tick 0.05");
                }
                run("tick 2.5");           // the board's wave, then the share panel's buttons
                run("tap DismissBtn");     // the share panel: not now
                run("tick 2");             // the level-complete popup counts up
                run("tap NextLevelButton");
                run("tick 0.6");
                clear();
                // After the last level the catalogue is replayed from the start.
                if (GameController::Instance()->CurrentActiveLevel() == level) run("start 0 0 0");
                run("tick 0.1");
            }
            if (status) break;
            // An idle frame: the board shown, nothing moving.
            run("tick 2");
            constexpr int kFrames = 300, kDrawn = 60;
            const double step = engine.clock().fixedStep();
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kFrames; ++i) engine.Step(step);
            auto drawStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kDrawn; ++i) {
                engine.Step(step);
                engine.DrawFull();
            }
            auto end = std::chrono::steady_clock::now();
            double updateMs = std::chrono::duration<double, std::milli>(drawStart - start).count() / kFrames;
            double drawnMs = std::chrono::duration<double, std::milli>(end - drawStart).count() / kDrawn;
            Scene& scene = *engine.scene();
            GameController* gc = GameController::Instance();
            const int at = gc && gc->CurrentActiveLevel() && gc->CurrentActiveLevel()->levelData
                               ? gc->CurrentActiveLevel()->levelData->GameLevelNumber
                               : 0;
            std::printf("%8d %8d %10.1f %10.1f %16.4f %16.3f %10zu %12zu\n", played, at, ResidentMegabytes(),
                        HeapInUseMegabytes(), updateMs, drawnMs, scene.objectCount(), scene.liveComponentCount());
            std::fflush(stdout);
        }
    }
    return status;
}

}  // namespace
}  // namespace brenvik

int main() {
    if (int status = brenvik::Run("offline", {})) return status;
    brenvik::LoopbackServer server;
    if (server.clientJson().empty()) return 1;
    return brenvik::Run("online, with ads", server.clientJson());
}
