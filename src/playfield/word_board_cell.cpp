#include "playfield/word_board_cell.h"

#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {

// Blank hides the letter through alpha 0 and leaves its object active. The coin marker is only
// ever switched off here: going back to Blank does not bring it back, so preparing a reused cell
// has to show it again.
void WordBoardCell::SetState(State state) {
    CurrentState = state;
    if (letterBackground) letterBackground->gameObject().SetActive(state == State::Found);
    if (letterText) {
        Color c = state == State::Found ? foundTextColor : normalTextColor;
        letterText->color = c.WithAlpha(state == State::Blank ? 0.0f : 1.0f);
    }
    if (state != State::Blank && HasCoin && coinObject) coinObject->SetActive(false);
}

void WordBoardCell::OnClick() {
    OnCellClicked.Invoke(Row, Col);
}

namespace {

// Palette of the template; the board tints the tile with the pack colour.
constexpr float kCornerRadius = 24;

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& obj = parent.scene().CreateObject(name, &parent);
    obj.transform().StretchToParent();
    return obj;
}

}  // namespace

GameObject& WordBoardCell::Create(GameObject& parent) {
    GameObject& root = parent.scene().CreateObject("word_board_cell", &parent);
    root.transform().sizeDelta = {kTemplateSize, kTemplateSize};

    // The pale slot shows where a letter belongs and takes the presses.
    auto& slot = root.AddComponent<Image>();
    slot.shape = Image::Shape::RoundedRectangle;
    slot.cornerRadius = kCornerRadius;
    slot.color = kTheme.play.slot;

    GameObject& tileObj = Child(root, "letter_bg");
    auto& tile = tileObj.AddComponent<Image>();
    tile.shape = Image::Shape::RoundedRectangle;
    tile.cornerRadius = kCornerRadius;
    tile.raycastTarget = false;

    Text& letter = Ui::MakeLabel(root, "letter", 84);

    // A small coin in the top-right corner: a rim and a brighter face.
    GameObject& coin = root.scene().CreateObject("coin", &root);
    RectTransform& coinRect = coin.transform();
    coinRect.SetAnchor({1, 1});
    coinRect.pivot = {0.5f, 0.5f};
    coinRect.anchoredPosition = {-26, -26};
    coinRect.sizeDelta = {44, 44};
    auto& rim = coin.AddComponent<Image>();
    rim.shape = Image::Shape::Circle;
    rim.color = kTheme.play.cellCoinRim;
    rim.raycastTarget = false;
    GameObject& face = root.scene().CreateObject("face", &coin);
    face.transform().sizeDelta = {32, 32};
    auto& faceImage = face.AddComponent<Image>();
    faceImage.shape = Image::Shape::Circle;
    faceImage.color = kTheme.play.cellCoin;
    faceImage.raycastTarget = false;
    coin.SetActive(false);

    auto& cell = root.AddComponent<WordBoardCell>();
    cell.letterText = &letter;
    cell.letterBackground = &tile;
    cell.coinObject = &coin;
    cell.normalTextColor = kTheme.play.hintLetter;
    cell.foundTextColor = Color::White();

    auto& button = Ui::AddButton(root);
    button.targetGraphic = &slot;
    button.onClick.AddListener([&cell] { cell.OnClick(); });

    cell.SetState(State::Blank);
    return root;
}

}  // namespace brenvik
