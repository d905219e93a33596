// Keyboard play through the real binary: words typed with `key` are judged exactly as the same
// words dragged with `spell`, and keys the wheel cannot use change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/driver_helpers.h"

namespace brenvik::e2e {
namespace {
namespace fs = std::filesystem;

std::string Typed(const std::string& word) {
    std::string keys;
    for (char c : word) keys += std::string("key ") + c + "\n";
    return keys + "key enter\n";
}

TEST(KeyboardFlow, TypedWordsAreJudgedAsDraggedOnes) {
    // A target word, a bonus word, a dictionary word too short, no word, a word found again.
    const std::vector<std::string> words = {"one", "ton", "on", "oten", "one"};
    std::string dragged = "tick 1.05\nplay\ntick 0.45\n", typed = "tick 1.05\nplay\ntick 0.45\n";
    for (const std::string& w : words) {
        dragged += "spell " + w + "\ntick 0.6\nstate\n";
        typed += Typed(w) + "tick 0.6\nstate\n";
    }
    ScopedTempDir a("brenvik-drag"), b("brenvik-type");
    RunResult byDrag = RunPlayfieldFixture(dragged, a), byKeys = RunPlayfieldFixture(typed, b);
    EXPECT_EQ(byDrag.exitStatus, 0) << byDrag.errors;
    EXPECT_EQ(byKeys.exitStatus, 0) << byKeys.errors;
    auto d = byDrag.States(), k = byKeys.States();
    ASSERT_EQ(d.size(), words.size());
    ASSERT_EQ(k.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        for (const char* key : {"level", "coins", "meanings", "events", "popups", "selected"})
            EXPECT_EQ(k[i][key], d[i][key]) << key;
    }
    EXPECT_EQ(k[0]["level"]["found"], Json::array({"one"}));
    EXPECT_EQ(k[1]["level"]["extraWords"], 1);
}

TEST(KeyboardFlow, KeysOffTheWheelChangeNothingAndTheBoxFollowsTheKeys) {
    ScopedTempDir dir("brenvik-keys");
    RunResult r = RunPlayfieldFixture(
        "tick 1.05\nplay\ntick 0.45\n"
        "key t\nkey O\nstate\n"        // 0: upper case typed as lower
        "key z\nkey q\nstate\n"        // 1: not on the wheel
        "key backspace\nstate\n"       // 2
        "key escape\nstate\n"          // 3: dropped, not judged
        "key enter\nkey backspace\nstate\n"  // 4: nothing to submit or take back
        "key f1\n",
        dir);
    EXPECT_EQ(r.Errors(), std::vector<std::string>{"usage: key back|enter|backspace|escape|space|LETTER"});
    auto s = r.States();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]["selected"], "to");
    EXPECT_EQ(s[1]["selected"], "to");
    EXPECT_EQ(s[1]["wheel"], s[0]["wheel"]);
    EXPECT_EQ(s[2]["selected"], "t");
    EXPECT_EQ(s[3]["selected"], "");
    EXPECT_EQ(s[4]["level"], s[0]["level"]);
    EXPECT_EQ(r.AllEvents(), s[0]["events"]) << "no event after the first state";
}

}  // namespace
}  // namespace brenvik::e2e
