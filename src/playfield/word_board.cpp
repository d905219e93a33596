#include "playfield/word_board.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/coin_controller.h"
#include "playfield/pack_color.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"

namespace brenvik {

namespace {

// The scene's own game controller and coin counter, looked up at each use.
class SceneBoardRewards : public IBoardRewards {
  public:
    int Coins() override {
        GameController* gc = GameController::Instance();
        return gc ? gc->Coins() : 0;
    }
    void GiveCoins(int coins, bool applyMultiplier) override {
        if (GameController* gc = GameController::Instance()) gc->GiveCoins(coins, applyMultiplier);
    }
    void hideHelpButton() override {
        if (GameController* gc = GameController::Instance()) gc->hideHelpButton();
    }
    bool CoinCounterExists() override { return CoinController::Exists(); }
    void AnimateCoins(int from, int to, const std::vector<RectTransform*>& rects) override {
        if (CoinController* counter = CoinController::Instance())
            counter->AnimateCoins(from, to, rects);
    }
};

constexpr float kShakeAmplitude = 10;
constexpr float kShakeStepTime = 0.05f;
// Four swings and one move back to rest, 0.25 seconds in all.
constexpr int kShakeSteps = 5;

}  // namespace

// Never returns null. The fallback holds no state, so boards can share the one static object.
IBoardRewards* WordBoard::Rewards() {
    static SceneBoardRewards sceneRewards;
    return rewards ? rewards : &sceneRewards;
}

AnimationCurve WordBoard::PopCurve() {
    // Rises quickly past full size and settles back: letters pop onto their tiles.
    return AnimationCurve({{0, 0, 0, 3.2f}, {0.6f, 1.08f, 0, 0}, {1, 1, 0, 0}});
}

void WordBoard::ShowWord(const WordData& word, bool animate, bool awardCoins) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(word);
    std::vector<RectTransform*> coinRects;
    for (size_t i = 0; i < cells.size(); ++i) {
        WordBoardCell& cell = *cells[i];
        // Tested before the state changes below; afterwards no cell would be Blank and nothing
        // would be paid. A cell opened earlier by a hint or a crossing word is passed over, so its
        // coin is not paid twice.
        if (awardCoins && cell.HasCoin && cell.CurrentState == WordBoardCell::State::Blank &&
            cell.coinObject)
            coinRects.push_back(&cell.coinObject->transform());
        // Letters open one after another: if revealDelay were 0.1 and delayBetweenCells 0.05, the
        // third would start at 0.2.
        SetWordBoardState(cell, WordBoardCell::State::Found, animate,
                          revealDelay + delayBetweenCells * static_cast<float>(i));
    }
    // The word's coins are paid in one call, so the total changes once, and the help button is
    // hidden just when there is something to pay.
    if (!coinRects.empty()) {
        Rewards()->hideHelpButton();
        AwardCoins(coinRects);
    }
}

void WordBoard::ShowLetterForHint(const WordData& word, int index, bool animate, bool awardCoins) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(word);
    // Saved hint flags may hold more entries than the word has cells, so an index out of range is
    // logged and skipped before it can read past the end.
    if (index < 0 || index >= static_cast<int>(cells.size())) {
        Log::Warning("board: hint letter " + std::to_string(index) + " is outside \"" + word.Word +
                     "\"; ignored");
        return;
    }
    WordBoardCell& cell = *cells[static_cast<size_t>(index)];
    // The coin is paid here just when a counter exists to receive it. The cell then becomes Hint,
    // so finding the word later does not pay for it again.
    if (awardCoins && cell.HasCoin && cell.CurrentState == WordBoardCell::State::Blank &&
        cell.coinObject && Rewards()->CoinCounterExists())
        AwardCoins({&cell.coinObject->transform()});
    SetWordBoardState(cell, WordBoardCell::State::Hint, animate, 0);
}

void WordBoard::ShakeWord(const WordData& word) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(word);
    const Color pack = level_ ? PackColor(*level_) : Color::White();
    // Three quarters of the way to white: a channel at 0.2 becomes 0.8.
    const Color bright = Color::Lerp(pack, Color::White(), 0.75f);
    for (WordBoardCell* cell : cells) {
        // Cells not yet Found are left out of the flash, which ends on the pack colour of a found
        // tile. They still take part in the shake.
        if (!cell->letterBackground || cell->CurrentState != WordBoardCell::State::Found) continue;
        UIAnimation& flash = UIAnimation::Color(*cell->letterBackground, bright, pack, kFlashDuration);
        flash.style = UIAnimation::Style::EaseIn;
        flash.startDelay = 0;
        flash.Play();
    }
    // The coroutine outlives this call, so it gets the list itself; cells must not be used after
    // the move.
    StartCoroutine(Shake(std::move(cells), word.IsVerticalOnBoard));
}

// Moves cells across the word's direction: sideways for a vertical word, up and down for a
// horizontal one. Neighbours go opposite ways, and each step turns them round: the first cell's
// targets are 10, -10, 10, -10, 0. Rest is taken to be 0, the position ResetCellObjects sets.
Sequence WordBoard::Shake(std::vector<WordBoardCell*> cells, bool vertical) {
    float direction = 1;
    for (int step = 0; step < kShakeSteps; ++step) {
        for (size_t j = 0; j < cells.size(); ++j) {
            float target = step == kShakeSteps - 1
                               ? 0.0f
                               : (j % 2 == 0 ? 1.0f : -1.0f) * direction * kShakeAmplitude;
            RectTransform& rect = cells[j]->transform();
            UIAnimation& anim = vertical ? UIAnimation::PositionX(rect, target, kShakeStepTime)
                                         : UIAnimation::PositionY(rect, target, kShakeStepTime);
            anim.Play();
        }
        direction = -direction;
        // Waited out so that two steps do not pull the same axis at once.
        co_await WaitForAnimation(kShakeStepTime);
    }
}

// Returns the seconds from now until the last tile settles, delay included; with reduced motion or
// no cells it returns 0. Tiles with the same Row + Col start together, so the wave crosses the
// board diagonally.
float WordBoard::Wave(float delay) {
    if (UIAnimation::reducedMotion) return 0;
    // Rises to 1 at mid-time and comes back to 0: the tile swells and settles at rest.
    static const AnimationCurve swell({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    const std::vector<WordBoardCell*> cells = Cells();
    int lastDiagonal = 0;
    for (WordBoardCell* cell : cells) lastDiagonal = std::max(lastDiagonal, cell->Row + cell->Col);
    // Big boards get a shorter step so that the whole wave fits into kWaveLength: if that were 1
    // and the swell 0.4, twelve diagonals would leave 0.05 each. A lone cell at 0, 0 would
    // otherwise divide by zero.
    const float step =
        lastDiagonal > 0 ? std::min(kWaveStep, (kWaveLength - kWaveSwell) / static_cast<float>(lastDiagonal)) : 0;
    float end = 0;
    for (WordBoardCell* cell : cells) {
        const float start = delay + step * static_cast<float>(cell->Row + cell->Col);
        end = std::max(end, start + kWaveSwell);
        // The whole cell swells about its fitted size, so the letters' own animations (the
        // last word still popping in) go on undisturbed.
        RectTransform& rect = cell->transform();
        // The cell must be at its fitted size when this is read, because the curve ends at 0 and
        // so brings the tile back to exactly this value. A cell fitted at 0.5 peaks at 0.61.
        const Vector2 rest = rect.localScale;
        for (UIAnimation* a : {&UIAnimation::ScaleX(rect, rest.x, rest.x * 1.22f, kWaveSwell),
                               &UIAnimation::ScaleY(rect, rest.y, rest.y * 1.22f, kWaveSwell)}) {
            a->style = UIAnimation::Style::Custom;
            a->animationCurve = swell;
            a->startDelay = start;
            a->startOnFirstFrame = false;
            a->loopType = UIAnimation::LoopType::None;
            a->Play();
        }
    }
    return end;
}

void WordBoard::StopShakes() {
    // Stops each coroutine of this component, whatever started it. Removing a cell's animations
    // and putting it back at 0 is left to ResetCellObjects.
    StopAllCoroutines();
}

void WordBoard::ShowFoundWords(ActiveLevel& level) {
    LevelSaveData& state = *level.levelSaveData;
    for (const WordData& word : level.levelData->Words()) {
        if (state.HasFoundWord(word.Word)) {
            ShowWord(word, false, false);
            // ShowWord hides the button just when it pays coins, which it does not do here, so a
            // found word that awards coins hides it separately.
            if (word.AwardCoins) Rewards()->hideHelpButton();
            continue;
        }
        const std::vector<bool>* flags = state.hintIndicesUsed.Find(word.Word);
        if (!flags) continue;  // a save without this word's flags: nothing hinted
        for (size_t i = 0; i < flags->size(); ++i)
            if ((*flags)[i]) ShowLetterForHint(word, static_cast<int>(i), false, false);
    }
}

void WordBoard::SetWordBoardState(WordBoardCell& cell, WordBoardCell::State state, bool animate,
                                  float startDelay) {
    // Found is final: a later hint or a second word crossing the cell neither changes nor animates
    // it. PrepareCell gets around this by calling SetState directly when a cell is reused.
    if (cell.CurrentState == WordBoardCell::State::Found) return;
    // Saved before SetState overwrites it, since AnimateCell chooses its effect from the old and
    // new state together.
    WordBoardCell::State from = cell.CurrentState;
    cell.SetState(state);
    if (animateInCells && animate) AnimateCell(cell, from, state, startDelay);
}

void WordBoard::AnimateCell(WordBoardCell& cell, WordBoardCell::State from, WordBoardCell::State to,
                            float startDelay) {
    using State = WordBoardCell::State;
    // The parts of one cell share curve, delay and duration, so letter and tile stay in step.
    auto setupAndPlay = [&](UIAnimation& anim) {
        anim.style = UIAnimation::Style::Custom;
        anim.animationCurve = animationCurve;
        anim.startDelay = startDelay;
        anim.startOnFirstFrame = true;
        anim.Play();
    };
    auto fadeIn = [&](Graphic& graphic) {
        // Read after SetState has run, so the fade keeps the colour the graphic has now and varies
        // just its alpha, from 0 to 1.
        Color c = graphic.color;
        setupAndPlay(
            UIAnimation::Color(graphic, c.WithAlpha(0), c.WithAlpha(1), animationDuration));
    };
    auto scaleIn = [&](RectTransform& rect) {
        // With PopCurve as the curve, the scale reaches 1.08 at 0.6 of the time and ends at 1.
        setupAndPlay(UIAnimation::ScaleX(rect, 0, 1, animationDuration));
        setupAndPlay(UIAnimation::ScaleY(rect, 0, 1, animationDuration));
    };
    Text* letter = cell.letterText;
    Image* tile = cell.letterBackground;
    // Blank to Found brings in letter and tile, Blank to Hint just the letter. From Hint to Found
    // the letter is already visible, so it changes colour while the tile fades in. Other pairs,
    // such as Hint to Hint, play nothing.
    if (from == State::Blank && to == State::Found) {
        if (letter) fadeIn(*letter);
        if (tile) fadeIn(*tile);
        if (letter) scaleIn(letter->transform());
    } else if (from == State::Blank && to == State::Hint) {
        if (letter) fadeIn(*letter);
        if (letter) scaleIn(letter->transform());
    } else if (from == State::Hint && to == State::Found) {
        if (tile) fadeIn(*tile);
        if (letter)
            setupAndPlay(UIAnimation::Color(*letter, cell.normalTextColor, cell.foundTextColor,
                                            animationDuration));
    }
}

void WordBoard::AwardCoins(const std::vector<RectTransform*>& coinRects) {
    IBoardRewards& r = *Rewards();
    // The total is read before and after, not added up, because a multiplier may apply: three
    // coins on 50, if doubled, must count from 50 to 56. The coins are given even when no counter
    // is there to show them.
    int from = r.Coins();
    r.GiveCoins(static_cast<int>(coinRects.size()), true);
    int to = r.Coins();
    if (r.CoinCounterExists()) r.AnimateCoins(from, to, coinRects);
}

void WordBoard::PrepareCell(WordBoardCell& cell, char letter, Color packColor, bool hasCoin,
                            int row, int col) {
    if (cell.letterText) cell.letterText->text = Ui::DisplayLetters(std::string(1, letter));
    if (cell.letterBackground) cell.letterBackground->color = packColor;
    // Found letters stand on the pack colour: white, or ink on a light pack.
    cell.foundTextColor = Ui::TextOn(packColor, cell.letterText ? static_cast<float>(cell.letterText->fontSize) : 0);
    cell.SetState(WordBoardCell::State::Blank);
    cell.HasCoin = hasCoin;
    if (cell.coinObject) cell.coinObject->SetActive(hasCoin);
    ResetCellObjects(cell);
    cell.Row = row;
    cell.Col = col;
    cell.OnCellClicked = OnWordBoardCellClicked;
}

ObjectPool::Prefab WordBoard::CopyOfTemplate(GameObject& templ) {
    // The returned maker holds a reference to templ, which must outlive it, and reads it at each
    // call, so later changes to the template reach new objects. Name, anchors, pivot, size and
    // layout groups are copied; position, children and other components are not.
    return [&templ](GameObject& parent) -> GameObject& {
        GameObject& obj = parent.scene().CreateObject(templ.name(), &parent);
        RectTransform& from = templ.transform();
        RectTransform& to = obj.transform();
        to.anchorMin = from.anchorMin;
        to.anchorMax = from.anchorMax;
        to.pivot = from.pivot;
        to.sizeDelta = from.sizeDelta;
        // Takes the common base of both group types, so one copier serves the vertical and the
        // horizontal group.
        auto copyGroup = [](const HorizontalOrVerticalLayoutGroup& a,
                            HorizontalOrVerticalLayoutGroup& b) {
            b.padding = a.padding;
            b.childAlignment = a.childAlignment;
            b.spacing = a.spacing;
            b.childForceExpandWidth = a.childForceExpandWidth;
            b.childForceExpandHeight = a.childForceExpandHeight;
            b.childControlWidth = a.childControlWidth;
            b.childControlHeight = a.childControlHeight;
        };
        if (auto* v = templ.GetComponent<VerticalLayoutGroup>())
            copyGroup(*v, obj.AddComponent<VerticalLayoutGroup>());
        if (auto* h = templ.GetComponent<HorizontalLayoutGroup>())
            copyGroup(*h, obj.AddComponent<HorizontalLayoutGroup>());
        return obj;
    };
}

void WordBoard::ResetCellObjects(WordBoardCell& cell) {
    if (cell.letterText) {
        GameObject& letter = cell.letterText->gameObject();
        // Animations go before the values are reset, so that none is left to overwrite them.
        UIAnimation::DestroyAllAnimations(letter);
        // An animation cut short leaves its value behind; a reused cell starts at rest.
        letter.transform().localScale = {1, 1};
    }
    if (cell.letterBackground)
        UIAnimation::DestroyAllAnimations(cell.letterBackground->gameObject());
    // Shakes and waves run on the cell's own object, apart from the letter and tile animations
    // removed above.
    UIAnimation::DestroyAllAnimations(cell.gameObject());
    // Undoes a shake that was cut short, which can leave the cell up to 10 units off.
    cell.transform().anchoredPosition = {0, 0};
}

}  // namespace brenvik
