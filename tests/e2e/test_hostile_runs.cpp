// The real game under hostile input: script lines it cannot carry out, a catalogue full of
// broken content, and kill -9 right after a completed level.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {

std::string Fixture(const std::string& name) {
    return (std::filesystem::path(BRENVIK_FIXTURES) / name).string();
}

TEST(HostileRuns, BadScriptLinesAreUsageErrorsAndEveryLinePrintedIsJson) {
    ScopedTempDir data("brenvik-hostile");
    RunResult r = RunScript(
        "\xEF\xBB\xBFtick 1.05\n"  // a script saved with a byte-order mark
        "play\n"
        "\xff\n"
        "spell \xc3\xa9\n"
        "select caf\xc3\xa9\n"
        "tap \xfe\xff\n"
        "tick 1e18\n"
        "tick nan\n"
        "down 1e300 5\n"
        "start 99999999999 0 0\n"
        "state\n",
        {"--data-dir", data.string(), "--assets", Fixture("core_small")});
    EXPECT_EQ(r.exitStatus, 1);
    for (const std::string& line : r.lines) EXPECT_TRUE(JsonReader::Parse(line)) << line;
    auto errors = r.Errors();
    ASSERT_EQ(errors.size(), 7u) << r.errors;  // a word of any bytes is judged, not refused
    EXPECT_NE(errors[0].find("unknown command"), std::string::npos);
    for (int i : {3, 4, 5}) EXPECT_NE(errors[i].find("usage"), std::string::npos) << errors[i];
    ASSERT_EQ(r.States().size(), 1u);
    EXPECT_EQ(r.States()[0]["frame"], 63) << "1e18 seconds ran no frames";
}

// `await` returns at once for a button a tap would reach, and otherwise runs frames at the pace
// of real time (not the frame budget's worth at full speed) until it gives up and says why.
TEST(HostileRuns, AwaitWaitsInRealTimeAndSaysWhyAButtonNeverCame) {
    ScopedTempDir data("brenvik-hostile");
    RunResult r = RunScript("tick 1.05\nstate\nawait PlayButton\nstate\nawait NoSuchButton 0.3\nstate\n"
                            "await\nawait PlayButton -1\nawait PlayButton soon\n",
                            {"--data-dir", data.string(), "--assets", Fixture("core_small")});
    auto s = r.States();
    ASSERT_EQ(s.size(), 3u) << r.errors;
    EXPECT_EQ(s[1]["frame"], s[0]["frame"]);
    const long long waited = s[2]["frame"].get<long long>() - s[1]["frame"].get<long long>();
    EXPECT_GE(waited, 1);
    EXPECT_LE(waited, 20) << "0.3 s of frames a 60th of a second apart";
    auto errors = r.Errors();
    ASSERT_EQ(errors.size(), 4u) << r.errors;
    EXPECT_EQ(errors[0], "await NoSuchButton: not tappable after 0.3 s: no active button named NoSuchButton");
    for (int i : {1, 2, 3}) EXPECT_NE(errors[i].find("usage: await"), std::string::npos) << errors[i];
}

TEST(HostileRuns, BrokenContentIsLeftOutAndTheGamePlaysTheRest) {
    ScopedTempDir data("brenvik-hostile");
    RunResult r = RunScript("tick 1.05\nplay\nstate\nselect cat\n" + FinishShareStep() + "tick 0.6\nplay\nstate\n",
                            {"--data-dir", data.string(), "--assets", Fixture("hostile")});
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    auto s = r.States();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]["level"]["id"], "h-bom");
    EXPECT_EQ(s[0]["level"]["number"], 1);
    EXPECT_EQ(s[0]["coins"], 50);
    EXPECT_EQ(s[1]["level"]["id"], "h-good");
    EXPECT_EQ(s[1]["level"]["number"], 2);
    // A category reward of 2^31-1 times 1000 saturates.
    EXPECT_EQ(s[1]["coins"], 2147483647);
    for (const char* named : {"levels/far_row.json", "levels/deep.json", "levels/same_id.json",
                              "saveFileName", "c.txt:2"})
        EXPECT_NE(r.errors.find(named), std::string::npos) << named;
}

// A game whose script is written while it runs, so the test can kill it at a chosen moment.
class LiveGame {
public:
    LiveGame(const std::filesystem::path& data) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string dataDir = data.string(), assets = Fixture("core_small");
            ::execl(BRENVIK_EXE, BRENVIK_EXE, "--headless", "--script", "-", "--data-dir",
                    dataDir.c_str(), "--assets", assets.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~LiveGame() { Kill(); }

    // Sends the lines, then a `state`, and returns that state once the game has printed it.
    Json Run(const std::string& lines) {
        std::string text = lines + "state\n";
        if (::write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
        for (std::string line; ReadLine(line);)
            if (auto doc = JsonReader::Parse(line); doc && doc->contains("frame")) return *doc;
        return {};
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(to_);
        ::close(from_);
        pid_ = -1;
    }

private:
    bool ReadLine(std::string& line) {
        line.clear();
        for (char c; ::read(from_, &c, 1) == 1;) {
            if (c == '\n') return true;
            line.push_back(c);
        }
        return false;
    }
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

TEST(HostileRuns, AKillRightAfterACompletedLevelLosesNothing) {
    ScopedTempDir data("brenvik-hostile");
    {
        LiveGame game(data);
        Json s = game.Run("tick 1.05\nplay\nselect cats\nselect sat\n" + FinishShareStep() + "tick 2.1\n");
        ASSERT_EQ(s["level"]["completed"], true);
        ASSERT_EQ(s["next"], Json::array({0, 0, 1}));
        game.Kill();
    }
    // A write cut short by a kill leaves its temporary file behind; the next start removes it.
    std::filesystem::path save = data.path / "data" / "save.json";
    ASSERT_TRUE(std::filesystem::exists(save));
    std::filesystem::path stale = save;
    stale += ".tmp-999999999";
    std::ofstream(stale) << "{\"save\":";
    {
        LiveGame game(data);
        Json s = game.Run("tick 1.05\n");
        EXPECT_EQ(s["points"], 4);
        EXPECT_EQ(s["next"], Json::array({0, 0, 1}));
        EXPECT_FALSE(std::filesystem::exists(stale));
        s = game.Run("play\nselect tea\nselect bat\nselect ate\nselect eat\n" + FinishShareStep() + "tick 2.1\n");
        EXPECT_EQ(s["level"]["id"], "h-teab");
        EXPECT_EQ(s["level"]["completed"], true);
        game.Kill();
    }
    LiveGame game(data);
    Json s = game.Run("tick 1.05\nplay\n");
    EXPECT_EQ(s["next"], Json::array({0, 1, 0}));
    EXPECT_EQ(s["level"]["id"], "s-dogs");
}

}  // namespace
}  // namespace brenvik::e2e
