/*
 * Puts a level's name and picture on screen and runs the popup cards laid over the game. Show
 * picks a builder by id; the builder hangs a card under a full-screen backdrop, stores that
 * backdrop object and the caller's callback in open_, and wires the card's single button to Close.
 * Close finds the entry again by the backdrop object, so open_ is what links a tap to the waiting
 * callback.
 */
#include "app/game_screen.h"

#include <algorithm>
#include <any>

#include "app/theme.h"
#include "playfield/ui_factory.h"
#include "core/game_controller.h"
#include "platform/asset_paths.h"
#include "platform/audio.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/texture.h"

namespace brenvik {
namespace {

constexpr Color kGo{0.24f, 0.66f, 0.42f, 1};

// Reads slot i of the untyped popup values, giving the fallback when the list is too short or the
// slot holds another type. any_cast wants the exact type: a long in a slot read as int yields the
// fallback, not a converted number.
template <class T>
T ValueAt(const PopupValues& v, size_t i, T fallback) {
    if (i >= v.size()) return fallback;
    if (const T* p = std::any_cast<T>(&v[i])) return *p;
    return fallback;
}

}  // namespace

void GameScreen::OnNewLevelStarted() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->CurrentActiveLevel) return;
    ActiveLevel& level = *gc->CurrentActiveLevel;
    if (levelCaption) {
        // levelData must be set here; only categoryInfo is tested. For level 3 of a category shown
        // as "Animals" the caption becomes "Animals · Level 3"; with no category or an empty
        // display name it stays "Level 3".
        std::string caption = "Level " + std::to_string(level.levelData->GameLevelNumber);
        if (level.categoryInfo && !level.categoryInfo->displayName.empty())
            caption = level.categoryInfo->displayName + " · " + caption;
        levelCaption->text = caption;
    }
    if (background && level.categoryInfo) {
        std::string picture = level.categoryInfo->background;
        // The pack's picture stands in only when the category names none.
        if (picture.empty() && level.packInfo) picture = level.packInfo->background;
        auto path = picture.empty() ? std::nullopt : AssetPaths::Resolve(picture);
        // The sprite is cleared when nothing resolves, so the previous level's picture does not
        // stay behind. The colour below depends on the sprite, not the path, so a texture that
        // loads as null also gets the plain theme colour.
        background->sprite = path ? LoadTexture(*path) : nullptr;
        background->color = background->sprite ? Color::White() : Theme::kBackgroundBottom;
    }
}

// The targeted-hint button shows the mode itself (HintButtonLook).
void GameScreen::UpdatePlayerSelectingHint() {}

void GameScreen::UpdateUI() {}

std::vector<std::string> GameScreen::OpenPopups() const {
    std::vector<std::string> ids;
    for (const Open& o : open_) ids.push_back(o.id);
    return ids;
}

// Returns the card, while the object to destroy is its parent, the backdrop: callers take it with
// card.parent(). Without a popupLayer the popup hangs under this component's own object.
GameObject& GameScreen::BuildCard(const std::string& id, Vector2 size) {
    GameObject& parent = popupLayer ? *popupLayer : gameObject();
    GameObject& root = scene().CreateObject("Popup_" + id, &parent);
    root.transform().StretchToParent();
    root.AddComponent<Image>().color = Ui::kBackdrop;  // takes the touches behind the card
    GameObject& card = Ui::MakeRect(root, "Card", {0.5f, 0.5f}, {0, 0}, size);
    Ui::MakePanel(card, Ui::kCard, 56);
    return card;
}

// True means a card is open and onClosed will run from its button; false means onClosed, if given,
// has already run.
bool GameScreen::Show(const std::string& id, PopupValues inData, PopupClosed onClosed) {
    if (id == "level_complete") {
        ShowLevelComplete(inData, std::move(onClosed));
    } else if (id == "not_enough_coins") {
        ShowNotice(id, "Not enough coins", "Find bonus words and finish levels to earn more coins.",
                   std::move(onClosed));
    } else {
        Log::Info("popup " + id + " has no screen yet; closed at once");
        // Answering as cancelled with no values lets a caller that waits for the callback carry
        // on.
        if (onClosed) onClosed(true, {});
        return false;
    }
    return true;
}

void GameScreen::ShowLevelComplete(const PopupValues& data, PopupClosed onClosed) {
    // The slot numbers are positions in the list the caller fills. If the order shifts there,
    // these reads quietly return fallbacks or the wrong value.
    const bool replay = ValueAt<bool>(data, 1, false);
    const int points = ValueAt<int>(data, 3, 0);
    const int coinsBefore = ValueAt<int>(data, 5, 0);
    const int coinsAfter = ValueAt<int>(data, 6, 0);
    const int extraAfter = ValueAt<int>(data, 9, 0);
    const int extraBefore = ValueAt<int>(data, 8, 0);
    const bool lastLevel = ValueAt<bool>(data, 10, false);

    GameObject& card = BuildCard("level_complete", {860, 760});
    GameObject& title = Ui::MakeRect(card, "Title", {0.5f, 1}, {0, -120}, {760, 140});
    Ui::MakeText(title, "Text", lastLevel ? "All levels done!" : "Level complete!", 80, Ui::kCardTitle);

    std::string lines;
    if (replay) {
        lines = "Played again: no new rewards.";
    } else {
        // Coins are shown as a difference: 40 points with coins going from 100 to 125 reads "+40
        // points" and "+25 coins". The bonus-word line appears only if that total grew.
        lines = "+" + std::to_string(points) + " points\n+" + std::to_string(coinsAfter - coinsBefore) +
                " coins";
        if (extraAfter > extraBefore) lines += "\n+" + std::to_string(extraAfter - extraBefore) + " coins for bonus words";
    }
    GameObject& body = Ui::MakeRect(card, "Rewards", {0.5f, 0.5f}, {0, 40}, {760, 300});
    Text& text = Ui::MakeText(body, "Text", lines, 54, Ui::kCardText, TextAnchor::MiddleCenter, false);
    text.lineSpacing = 1.2f;

    Button& next = Ui::MakeButton(card, "NextLevelButton", lastLevel ? "Play again" : "Next level",
                                  {0.5f, 0}, {0, 130}, {480, 140}, kGo, 56);
    GameObject* root = card.parent();
    // The rewards are paid by now; the counter shows them as the card opens.
    if (GameController* gc = GameController::Instance(); gc && gc->coinCounter)
        gc->coinCounter->SetCoinsText(gc->Coins);
    open_.push_back({"level_complete", root, std::move(onClosed)});
    // Both captions of this button, "Next level" and "Play again", report the same "play_next" and
    // not cancelled. The callback itself was moved into open_, so the listener carries just the
    // key to find it.
    next.onClick.AddListener([this, root] { Close(root, false, {std::string("play_next")}); });
    Play("level-complete");
}

void GameScreen::ShowNotice(const std::string& id, const std::string& title, const std::string& message,
                            PopupClosed onClosed) {
    GameObject& card = BuildCard(id, {820, 560});
    GameObject& head = Ui::MakeRect(card, "Title", {0.5f, 1}, {0, -100}, {740, 120});
    Ui::MakeText(head, "Text", title, 64, Ui::kCardTitle);
    GameObject& body = Ui::MakeRect(card, "Message", {0.5f, 0.5f}, {0, 20}, {720, 200});
    Text& text = Ui::MakeText(body, "Text", message, 44, Ui::kCardText, TextAnchor::MiddleCenter, false);
    text.lineSpacing = 1.15f;
    Button& ok = Ui::MakeButton(card, "OkButton", "OK", {0.5f, 0}, {0, 110}, {320, 120}, kGo, 52);
    GameObject* root = card.parent();
    open_.push_back({id, root, std::move(onClosed)});
    // OK counts as cancelled and passes no values, which tells the callback apart from a
    // "play_next".
    ok.onClick.AddListener([this, root] { Close(root, true, {}); });
}

void GameScreen::Close(GameObject* root, bool cancelled, PopupValues outData) {
    // The pointer is only compared until an entry matches, so a late tap cannot reach into a popup
    // that is gone.
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.root == root; });
    if (it == open_.end()) return;  // already closed (a double tap)
    // The callback is moved out and the entry erased before it is called, because it may open
    // another popup; that would add to open_ and invalidate the iterator.
    PopupClosed onClosed = std::move(it->onClosed);
    open_.erase(it);
    GameObject::Destroy(root);
    if (onClosed) onClosed(cancelled, outData);
}

void GameScreen::Play(const std::string& soundName) {
    if (!soundOn) return;
    // "level-complete" looks for sounds/level-complete.wav; a name that does not resolve stays
    // silent.
    if (auto path = AssetPaths::Resolve("sounds/" + soundName + ".wav"))
        Audio::Shared().PlayEffect(path->string());
}

}  // namespace brenvik
