// The settings popup's sections: one heading style (size, colour, left edge) and the same
// distance from each heading to its first row, whichever part of the game built the section.
#include <vector>

#include "app/shell_harness.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "shell/settings_popup.h"

namespace brenvik::test {
namespace {

// Left edge and top of an object's rectangle in canvas units.
struct Edge {
    float left, top;
};
Edge EdgeOf(const GameObject& o) {
    Vector2 c[4];
    o.transform().GetWorldCorners(c);
    return {c[0].x, c[1].y};
}

TEST_F(ShellScene, SettingsSectionsShareOneHeadingStyleAndSpacing) {
    popups().Show(kSettingsPopup);
    Seconds(0.5);
    RunLayout(*engine->scene());
    auto* popup = dynamic_cast<SettingsPopup*>(popups().GetPopupById("settings"));
    ASSERT_TRUE(popup && popup->sectionList);
    struct Heading {
        std::string section;
        const Text* text;
        Edge edge;
        float firstRowTop;
    };
    std::vector<Heading> headings;
    for (GameObject* box : popup->sectionList->children()) {
        GameObject* title = box->Find("Title/Text");
        if (!title) continue;
        // The highest switch row under the section's body, wherever its builder put it.
        float firstRowTop = 0;
        bool found = false;
        std::vector<const GameObject*> todo{box->Find("Body")};
        while (!todo.empty()) {
            const GameObject* o = todo.back();
            todo.pop_back();
            if (!o) continue;
            if (o->name().ends_with("ToggleRow") && (!found || EdgeOf(*o).top > firstRowTop)) {
                firstRowTop = EdgeOf(*o).top;
                found = true;
            }
            for (const GameObject* c : o->children()) todo.push_back(c);
        }
        ASSERT_TRUE(found) << box->name();
        headings.push_back({box->name(), title->GetComponent<Text>(), EdgeOf(*title), firstRowTop});
    }
    ASSERT_GE(headings.size(), 2u) << "sound and accessibility both have headings";
    const Heading& first = headings.front();
    for (const Heading& h : headings) {
        EXPECT_EQ(h.text->fontSize, first.text->fontSize) << h.section;
        EXPECT_EQ(h.text->color, first.text->color) << h.section;
        EXPECT_NEAR(h.edge.left, first.edge.left, 0.5f) << h.section;
        EXPECT_NEAR(h.edge.top - h.firstRowTop, first.edge.top - first.firstRowTop, 0.5f) << h.section;
    }
}

}  // namespace
}  // namespace brenvik::test
