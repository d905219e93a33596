// A game at rest asks for no frame, so a windowed game sleeps: on each screen of the shipped
// game, once its transitions are over (a pulse on a screen that is no longer shown used to
// keep every frame coming).
#include <gtest/gtest.h>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {

TEST(IdleFlow, EveryScreenAtRestAsksForNoFrame) {
    ScopedTempDir data("brenvik-idle");
    // The first level's tutorial hand moves for as long as it shows: a first letter ends it.
    const std::string script =
        "tick 1.5\nstate\n"
        "tap PlayButton\ntick 2\nstate\n"
        "key escape\nkey back\ntick 2\nstate\n";
    RunResult run = RunScript("tick 1.5\ntap PlayButton\ntick 1.5\nkey t\nkey escape\ntick 1\nquit\n",
                              {"--data-dir", data.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    run = RunScript(script, {"--data-dir", data.string()});
    auto states = run.States();
    ASSERT_EQ(states.size(), 3u) << run.errors;
    const char* screens[] = {"main", "game", "main"};
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(screens[i]);
        EXPECT_EQ(states[i]["screen"], screens[i]);
        EXPECT_EQ(states[i]["tutorial"], false);
        EXPECT_EQ(states[i]["animations"], 0);
        EXPECT_EQ(states[i]["wantsFrame"], false);
    }
}

}  // namespace
}  // namespace brenvik::e2e
