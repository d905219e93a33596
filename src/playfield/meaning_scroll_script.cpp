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

namespace brenvik {
namespace {

constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.72f};
constexpr Color kCard{0.98f, 0.97f, 0.94f, 1};
constexpr Color kTitle{0.16f, 0.20f, 0.36f, 1};
constexpr Color kRowText{0.18f, 0.18f, 0.22f, 1};
constexpr Color kRowBand{0.16f, 0.20f, 0.36f, 0.06f};
constexpr Color kClose{0.86f, 0.36f, 0.30f, 1};

GameObject& MakeRow(GameObject& parent) {
    GameObject& row = parent.scene().CreateObject("Row", &parent);
    row.transform().sizeDelta = {0, 0};
    auto& band = row.AddComponent<Image>();
    band.color = kRowBand;
    band.shape = Image::Shape::RoundedRectangle;
    band.cornerRadius = 18;
    band.raycastTarget = false;
    auto& layout = row.AddComponent<VerticalLayoutGroup>();
    layout.padding = {28, 28, 18, 18};
    layout.childForceExpandHeight = false;
    GameObject& num = row.scene().CreateObject("num", &row);
    auto& text = num.AddComponent<Text>();
    text.fontSize = 40;
    text.color = kRowText;
    text.raycastTarget = false;
    return row;
}

GameObject& Child(GameObject& parent, const char* name) {
    return parent.scene().CreateObject(name, &parent);
}

}  // namespace

void meaningScrollScript::showScrollPanel() {
    if (scrollContent) {
        std::vector<GameObject*> rows = scrollContent->children();
        for (GameObject* row : rows) GameObject::Destroy(row);
        scrollItemObj = nullptr;
    }
    if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    if (GameController* gc = GameController::Instance())
        for (const ExtWordData& entry : gc->MeaningListInUse()) generateItem(entry.word, entry.meaning);
    if (scrollPanel) scrollPanel->SetActive(true);
}

void meaningScrollScript::hideScrollPanel() {
    if (scrollPanel) scrollPanel->SetActive(false);
}

void meaningScrollScript::generateItem(const std::string& word, const std::string& meaning) {
    if (!scrollContent || !scrollItemPrefab) return;
    GameObject& row = scrollItemPrefab(*scrollContent);
    scrollItemObj = &row;
    if (GameObject* num = row.Find("num"))
        if (auto* text = num->GetComponent<Text>()) text->text = MeaningPanelRows({{word, meaning}}).front();
}

std::vector<std::string> meaningScrollScript::RowTexts() const {
    std::vector<std::string> out;
    if (!scrollContent) return out;
    for (GameObject* row : scrollContent->children())
        if (GameObject* num = row->Find("num"))
            if (auto* text = num->GetComponent<Text>()) out.push_back(text->text);
    return out;
}

meaningScrollScript& meaningScrollScript::Create(GameObject& parent) {
    GameObject& panel = Child(parent, "MeaningScrollPanel");
    panel.transform().StretchToParent();
    auto& backdrop = panel.AddComponent<Image>();  // takes every touch behind the card
    backdrop.color = kBackdrop;

    GameObject& card = Child(panel, "Card");
    card.transform().anchorMin = {0.06f, 0.14f};
    card.transform().anchorMax = {0.94f, 0.86f};
    card.transform().sizeDelta = {0, 0};
    auto& cardImage = card.AddComponent<Image>();
    cardImage.color = kCard;
    cardImage.shape = Image::Shape::RoundedRectangle;
    cardImage.cornerRadius = 48;

    GameObject& title = Child(card, "Title");
    title.transform().anchorMin = {0, 1};
    title.transform().anchorMax = {1, 1};
    title.transform().pivot = {0.5f, 1};
    title.transform().sizeDelta = {-80, 130};
    title.transform().anchoredPosition = {0, -20};
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Word meanings";
    titleText.fontSize = 60;
    titleText.fontStyle = FontStyle::Bold;
    titleText.alignment = TextAnchor::MiddleCenter;
    titleText.color = kTitle;
    titleText.raycastTarget = false;

    GameObject& view = Child(card, "ScrollView");
    view.transform().anchorMin = {0, 0};
    view.transform().anchorMax = {1, 1};
    view.transform().sizeDelta = {-60, -330};
    view.transform().anchoredPosition = {0, 35};
    view.AddComponent<RectMask>();
    auto& viewHit = view.AddComponent<Image>();  // drag anywhere in the view
    viewHit.color = Color::Clear();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = Child(view, "Content");
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().pivot = {0.5f, 1};
    content.transform().sizeDelta = {0, 0};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 14;
    column.childForceExpandHeight = false;
    auto& fitter = content.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content.transform();

    GameObject& close = Child(card, "CloseMeaningButton");
    close.transform().anchorMin = close.transform().anchorMax = {0.5f, 0};
    close.transform().sizeDelta = {360, 120};
    close.transform().anchoredPosition = {0, 100};
    auto& closeImage = close.AddComponent<Image>();
    closeImage.color = kClose;
    closeImage.shape = Image::Shape::RoundedRectangle;
    closeImage.cornerRadius = 40;
    auto& closeButton = close.AddComponent<Button>();
    GameObject& closeLabel = Child(close, "Label");
    closeLabel.transform().StretchToParent();
    auto& closeText = closeLabel.AddComponent<Text>();
    closeText.text = "Close";
    closeText.fontSize = 48;
    closeText.fontStyle = FontStyle::Bold;
    closeText.alignment = TextAnchor::MiddleCenter;
    closeText.color = Color::White();
    closeText.raycastTarget = false;

    auto& script = panel.AddComponent<meaningScrollScript>();
    script.scrollView = &scroll;
    script.scrollContent = &content;
    script.scrollPanel = &panel;
    script.scrollItemPrefab = MakeRow;
    closeButton.onClick.AddListener([&script] { script.hideScrollPanel(); });
    panel.SetActive(false);
    return script;
}

}  // namespace brenvik
