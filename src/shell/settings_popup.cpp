#include "shell/settings_popup.h"

#include <algorithm>

#include "platform/app_paths.h"
#include "platform/button.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_rect.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/shell_ui.h"

namespace brenvik {
namespace {

// The static lives inside the function so that it is constructed on first use; AddSection can then
// run from another file's static initialiser, whatever the initialisation order.
std::vector<SettingsPopup::Section>& TheSections() {
    static std::vector<SettingsPopup::Section> sections;
    return sections;
}

constexpr float kTitleHeight = 70;
constexpr float kCardWidth = 900;
constexpr float kHeadingWidth = 760;  // the rows' width: headings start at their left edge
constexpr float kChrome = 420;  // heading, close button and margins
constexpr float kMaxCard = 1640;

}  // namespace

bool SettingsPopup::AddSection(Section section) {
    auto& all = TheSections();
    for (const Section& s : all)
        if (s.id == section.id) return false;
    all.push_back(std::move(section));
    return true;
}

std::vector<SettingsPopup::Section> SettingsPopup::Sections() {
    auto all = TheSections();
    // Sorts the copy, not the registry. Being stable, it keeps sections of equal order in the
    // sequence they were added.
    std::stable_sort(all.begin(), all.end(), [](const Section& a, const Section& b) { return a.order < b.order; });
    return all;
}

SettingsPopup& SettingsPopup::Create(GameObject& layer) {
    const std::vector<Section> sections = Sections();
    float contentHeight = 0;
    for (const Section& s : sections) contentHeight += s.height + (s.title.empty() ? 0 : kTitleHeight) + 24;
    if (sections.empty()) contentHeight = 160;
    const float cardHeight = std::min(kMaxCard, kChrome + contentHeight);

    ShellUi::PopupParts parts = ShellUi::MakePopupFrame(layer, "settings", {kCardWidth, cardHeight});
    GameObject& card = *parts.card;
    ShellUi::MakeCardTitle(card, "Settings");
    GameObject& area = Ui::MakeRect(card, "Sections", {0.5f, 0.5f}, {0, 0}, {0, 0});
    area.transform().StretchToParent();
    GameObject& list = ShellUi::MakeScrollList(area, "SectionList", 190, 200, 24);
    for (const Section& s : sections) {
        GameObject& box = list.scene().CreateObject("Section_" + s.id, &list);
        box.transform().sizeDelta = {kCardWidth - 100, s.height + (s.title.empty() ? 0 : kTitleHeight)};
        if (!s.title.empty()) {
            // Every section's heading in one style, its left edge a little left of the rows'.
            GameObject& title = Ui::MakeRect(box, "Title", {0.5f, 1}, {0, -kTitleHeight / 2},
                                             {kHeadingWidth, kTitleHeight});
            Ui::MakeText(title, "Text", s.title, 48, kTheme.card.title, TextAnchor::MiddleLeft);
        }
        GameObject& body = Ui::MakeRect(box, "Body", {0.5f, 0}, {0, s.height / 2}, {kCardWidth - 100, s.height});
        if (s.build) s.build(body);
    }
    if (sections.empty()) {
        GameObject& about = list.scene().CreateObject("Section_about", &list);
        about.transform().sizeDelta = {kCardWidth - 100, 160};
        Ui::MakeText(about, "Text", "Brenvik " + AppPaths::AppVersion(), 40, kTheme.list.inkSoft,
                     TextAnchor::MiddleCenter, false);
    }
    Button& close = Ui::MakeButton(card, "CloseButton", "CLOSE", {0.5f, 0}, {0, 110}, {380, 130}, kTheme.button.accent, 50);
    auto& popup = parts.root->AddComponent<SettingsPopup>();
    popup.animContainer = &card.transform();
    popup.sectionList = &list;
    close.onClick.AddListener([&popup] { popup.Close({}); });
    parts.root->SetActive(false);
    return popup;
}

}  // namespace brenvik
