// The marks of the pack, category and level lists are told by shape, not by colour alone:
// every item shows the one icon of its state (a padlock, a check, a play badge), whatever
// the progress position or the debug switch.
#include <gtest/gtest.h>

#include <set>

#include "app/shell_harness.h"
#include "shell/list_items.h"

namespace brenvik::test {
namespace {

// The names of item's shown mark icons, joined ("" when none shows).
std::string ShownMarks(const GameObject& item, const std::vector<std::string>& paths) {
    std::string shown;
    for (const std::string& path : paths) {
        const GameObject* icon = item.Find(path);
        if (icon && icon->activeInHierarchy()) shown += (shown.empty() ? "" : "+") + path;
    }
    return shown;
}

TEST_F(ShellScene, EveryListItemShowsTheOneIconOfItsState) {
    const std::vector<ProgressPosition> positions = {
        {0, 0, 0, false, false}, {0, 0, 1, false, false}, {0, 1, 0, false, false},
        {1, 0, 0, false, false}, {1, 0, 1, true, false},  {0, 0, 0, false, true},
    };
    UIController& controller = ui();
    GameController& game = gc();
    std::set<std::string> seen;
    // A finished first level of Ropes, so the level list has every state.
    LevelData& first = game.packInfos[0].categoryInfos[0].LevelDatas[0];
    auto done = std::make_shared<LevelSaveData>(first);
    done->completed = true;
    game.KeepLevelSave(first.Id(), done);
    for (const ProgressPosition& p : positions) {
        SCOPED_TRACE(Describe(p));
        ShowProgressAt(p);
        controller.BuildPackListIfStale();  // as the pack screen does when it shows

        for (PackItemUI* pack : controller.PackItems()) {
            const std::string want = pack->locked() ? "LockedIcon" : pack->completed() ? "CompletedIcon" : "";
            EXPECT_EQ(ShownMarks(pack->gameObject(), {"Header/LockedIcon", "Header/CompletedIcon"}),
                      want.empty() ? "" : "Header/" + want);
            seen.insert("pack " + want);
            for (CategoryItemUI* c : pack->categoryItems()) {
                const std::string mark = c->locked() ? "LockedIcon" : c->completed() ? "CompletedIcon" : "PlayIcon";
                EXPECT_EQ(ShownMarks(c->gameObject(), {"LockedIcon", "CompletedIcon", "PlayIcon"}), mark);
                seen.insert("category " + mark);
            }
        }
        for (LevelItemUI* level : controller.LevelItems()) {
            const std::string mark = level->locked()      ? "LockedIcon"
                                     : level->completed() ? "CompletedIcon"
                                     : p.debug            ? ""
                                                          : "CurrentIcon";
            EXPECT_EQ(ShownMarks(level->gameObject(), {"LockedIcon", "CompletedIcon", "CurrentIcon"}), mark);
            seen.insert("level " + mark);
        }
    }
    // Every state was met, so each mark above was checked at least once.
    for (const char* kind : {"pack LockedIcon", "pack CompletedIcon", "pack ", "category LockedIcon",
                             "category CompletedIcon", "category PlayIcon", "level LockedIcon", "level CompletedIcon", "level CurrentIcon"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

}  // namespace
}  // namespace brenvik::test
