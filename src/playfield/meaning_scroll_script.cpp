#include "playfield/meaning_scroll_script.h"

#include "core/game_controller.h"
#include "core/meanings.h"
#include "platform/button.h"
#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_rect.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
namespace {


GameObject& MakeRow(GameObject& parent) {
    GameObject& row = parent.scene().CreateObject("Row", &parent);
    Ui::MakePanel(row, kTheme.card.rowBand, 18).raycastTarget = false;
    auto& layout = row.AddComponent<VerticalLayoutGroup>();
    layout.padding = {28, 28, 18, 18};
    layout.childForceExpandHeight = false;
    Ui::MakeText(row, "num", "", 40, kTheme.card.text, TextAnchor::UpperLeft, false);
    return row;
}

}  // namespace

void meaningScrollScript::showScrollPanel() {
    if (scrollContent) {
        // Works on a copy of the list, so destroying rows cannot disturb the loop.
        std::vector<GameObject*> rows = scrollContent->children();
        for (GameObject* row : rows) GameObject::Destroy(row);
        // It pointed at one of the rows just destroyed; generateItem sets it again.
        scrollItemObj = nullptr;
    }
    if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    if (GameController* gc = GameController::Instance())
        for (const ExtWordData& entry : gc->MeaningListInUse()) generateItem(entry.word, entry.meaning);
    // Shown after the rows are made; without a controller the panel opens empty.
    if (scrollPanel) scrollPanel->SetActive(true);
}

void meaningScrollScript::hideScrollPanel() {
    if (scrollPanel) scrollPanel->SetActive(false);
}

// Does nothing without a parent or a prefab. After a rebuild scrollItemObj is the last row made.
void meaningScrollScript::generateItem(const std::string& word, const std::string& meaning) {
    if (!scrollContent || !scrollItemPrefab) return;
    GameObject& row = scrollItemPrefab(*scrollContent);
    scrollItemObj = &row;
    // Formats a list of one entry and takes its only line, such as "TEA : a hot drink".
    if (GameObject* num = row.Find("num"))
        if (auto* text = num->GetComponent<Text>()) text->text = MeaningPanelRows({{word, meaning}}).front();
}

// Reads the texts back from the row objects, not from the controller's list; rows without a "num"
// text are left out.
std::vector<std::string> meaningScrollScript::RowTexts() const {
    std::vector<std::string> out;
    if (!scrollContent) return out;
    for (GameObject* row : scrollContent->children())
        if (GameObject* num = row->Find("num"))
            if (auto* text = num->GetComponent<Text>()) out.push_back(text->text);
    return out;
}

meaningScrollScript& meaningScrollScript::Create(GameObject& parent) {
    GameObject& panel = parent.scene().CreateObject("MeaningScrollPanel", &parent);
    panel.transform().StretchToParent();
    panel.AddComponent<Image>().color = kTheme.card.backdrop;  // takes every touch behind the card

    GameObject& card = parent.scene().CreateObject("Card", &panel);
    card.transform().anchorMin = {0.06f, 0.14f};
    card.transform().anchorMax = {0.94f, 0.86f};
    card.transform().sizeDelta = {0, 0};
    Ui::MakePanel(card, kTheme.card.fill, 48);

    GameObject& title = Ui::MakeRect(card, "Title", {0.5f, 1}, {0, -85}, {0, 130});
    title.transform().anchorMin = {0, 1};
    title.transform().anchorMax = {1, 1};
    title.transform().sizeDelta = {-80, 130};
    Ui::MakeText(title, "Text", "Word meanings", 60, kTheme.card.title);

    GameObject& view = parent.scene().CreateObject("ScrollView", &card);
    view.transform().StretchToParent();
    view.transform().sizeDelta = {-60, -330};
    view.transform().anchoredPosition = {0, 35};
    view.AddComponent<RectMask>();
    view.AddComponent<Image>().color = Color::Clear();  // drag anywhere in the view
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = parent.scene().CreateObject("Content", &view);
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().pivot = {0.5f, 1};
    content.transform().sizeDelta = {0, 0};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 14;
    column.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content.transform();

    Button& close = Ui::MakeButton(card, "CloseMeaningButton", "Close", {0.5f, 0}, {0, 100}, {360, 120},
                                   kTheme.button.close, 48);

    auto& script = panel.AddComponent<meaningScrollScript>();
    script.scrollView = &scroll;
    script.scrollContent = &content;
    script.scrollPanel = &panel;
    script.scrollItemPrefab = MakeRow;
    close.onClick.AddListener([&script] { script.hideScrollPanel(); });
    panel.SetActive(false);
    return script;
}

}  // namespace brenvik
