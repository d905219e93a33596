// The launch scene and the driver's own commands, through the real binary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "e2e/driver_helpers.h"

using namespace brenvik;
using namespace brenvik::e2e;

// The two states are sampled either side of the one-second mark, at 0.5 s and 1.5 s, so the test
// does not pin the exact frame of the switch.
TEST(Launch, LoadsTheGameSceneAfterOneSecond) {
    ScopedTempDir data("brenvik-data");
    RunResult r = RunScript("tick 0.5\nstate\ntick 1.0\nstate\n", {"--data-dir", data.string()});
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    auto states = r.States();
    ASSERT_EQ(states.size(), 2u);
    // Ticks run 60 frames per second: 0.5 s gives 30 frames, and the next 1.0 s adds 60 to reach
    // 90.
    EXPECT_EQ(states[0]["frame"], 30);
    EXPECT_EQ(states[0]["scene"], "Launch");
    EXPECT_EQ(states[1]["frame"], 90);
    EXPECT_DOUBLE_EQ(states[1]["time"].get<double>(), 1.5);
    EXPECT_EQ(states[1]["scene"], "Main_Grid");
}

TEST(Driver, BadCommandsPrintOneErrorLineEachAndTheRunGoesOn) {
    ScopedTempDir data("brenvik-data");
    RunResult r = RunScript(
        "# a comment line\n"
        "fly away\n"
        "tick soon\n"
        "tap NoSuchButton\n"
        "key front\n"
        "tick 0.1   # trailing comment\n"
        "state\n",
        {"--data-dir", data.string()});
    EXPECT_EQ(r.exitStatus, 1);
    auto errors = r.Errors();
    // Errors keep script order: fly, tick, tap, key. The comment line and the trailing comment add
    // none, so the tap is at index 2.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "unknown command: fly");
    EXPECT_NE(errors[2].find("NoSuchButton"), std::string::npos);
    ASSERT_EQ(r.States().size(), 1u);
    // Only the valid tick of 0.1 s ran frames, 0.1 * 60 = 6.
    EXPECT_EQ(r.States()[0]["frame"], 6);
}

TEST(Driver, AFrameBudgetStopsARunThatWouldNotEnd) {
    ScopedTempDir data("brenvik-data");
    // The tick asks for 6,000,000 frames against a budget of 600, which is 10 s of game time.
    RunResult r = RunScript("tick 100000\nstate\n", {"--data-dir", data.string(), "--frame-budget", "600"});
    EXPECT_EQ(r.exitStatus, 1);
    ASSERT_FALSE(r.Errors().empty());
    EXPECT_NE(r.Errors()[0].find("frame budget"), std::string::npos);
}

TEST(Launch, WithoutADisplayTheGameSaysHowToRunHeadless) {
    ScopedTempDir data("brenvik-data");
    // Standard error is merged into the pipe, so the newline count below covers both streams.
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + BRENVIK_EXE +
                      "' --data-dir '" + data.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    // fread adds no terminator, so each chunk is appended by its length; reading to end of file
    // comes before pclose collects the exit status.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}
