#include "playfield/letter_wheel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/pack_color.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_line.h"

namespace brenvik {

void LetterWheel::Initialize() {
    if (letterUIPool.parent()) return;  // built already
    // A prefab set before the first call is kept; the standard letter is just the default.
    if (!letterUIPrefab)
        letterUIPrefab = [](GameObject& parent) -> GameObject& { return LetterUI::Create(parent); };
    GameObject& container = ObjectPool::CreatePoolContainer(gameObject(), "pool_container");
    letterUIPool = ObjectPool(letterUIPrefab, 3, container);
    letterUIs.clear();
    selectedLetterUIs.clear();
}

void LetterWheel::Setup(ActiveLevel& level) {
    if (!letterUIPool.parent()) Initialize();
    const std::string& letters = level.levelData->Letters();
    Color packColor = PackColor(level);

    // Reset: a finger still down keeps nothing of the old letters (and would refuse the
    // placing shuffle below); a shuffle cut short must not move letters that go to the pool.
    CancelSelection();
    if (shuffleTask_) StopCoroutine(shuffleTask_);
    shuffleTask_ = 0;
    shuffleTargets_.clear();
    isAnimatingLetters = false;
    for (LetterUI* letter : letterUIs) {
        UIAnimation::DestroyAllAnimations(letter->gameObject());
        letterUIPool.ReturnObjectToPool(letter->gameObject());
    }
    letterUIs.clear();
    selectedLetterUIs.clear();
    // A chosen letter stands on a disc of the pack colour.
    selectedTextColor = Ui::TextOn(packColor, static_cast<float>(LetterUI::kFontSize));
    if (uiLine) {
        uiLine->color = packColor;
        uiLine->SetPoints({});
    }

    const ScaleInfo* info = nullptr;
    for (const ScaleInfo& s : scaleInfos)
        if (s.letterCount == static_cast<int>(letters.size())) {
            info = &s;
            break;
        }
    if (!info && !scaleInfos.empty()) info = &scaleInfos.back();
    if (info) {
        transform().SetSizeWithCurrentAnchors(true, info->rectTransformSize);
        transform().SetSizeWithCurrentAnchors(false, info->rectTransformSize);
    }
    CreateLetters(letters, packColor, info ? info->letterScale : 1.0f);
    Scramble(false);
}

void LetterWheel::CreateLetters(const std::string& letters, Color packColor, float scale) {
    for (char ch : letters) {
        LetterUI& letter = *letterUIPool.GetObject<LetterUI>(gameObject());
        letter.SetLetter(ch);
        // A pooled letter may still carry the look of an earlier level, so colours, indicator and
        // scale are all set again.
        if (letter.letterText) letter.letterText->color = normalTextColor;
        if (letter.selectedIndicator) {
            letter.selectedIndicator->color = packColor;
            letter.selectedIndicator->gameObject().SetActive(false);
        }
        letter.transform().localScale = {scale, scale};
        letterUIs.push_back(&letter);
    }
}

// Places start at the top and run counter-clockwise on a circle whose radius is half the shorter
// side. For four letters on a side of 430 they are about (0, 215), (-215, 0), (0, -215) and (215,
// 0).
std::vector<Vector2> LetterWheel::GetLetterPositions(int n) const {
    Vector2 size = transform().size();
    float r = std::min(size.x, size.y) / 2;
    std::vector<Vector2> positions;
    for (int i = 0; i < n; ++i) {
        double theta = 2 * std::numbers::pi * i / n;
        positions.push_back(
            {static_cast<float>(-r * std::sin(theta)), static_cast<float>(r * std::cos(theta))});
    }
    return positions;
}

std::vector<Vector2> LetterWheel::PickRandomPositionsForLetters() {
    int n = static_cast<int>(letterUIs.size());
    std::vector<Vector2> positions = GetLetterPositions(n);
    // One letter has nowhere else to go, and the range 1 to n - 1 used below would be empty.
    if (n <= 1) return positions;
    std::uniform_int_distribution<int> any(0, n - 1);
    // Swapping places, rather than drawing them, keeps each place used exactly once. A draw with a
    // equal to b changes nothing.
    for (int k = 0; k < n * 10; ++k) {
        int a = any(rng_);
        int b = any(rng_);
        std::swap(positions[static_cast<size_t>(a)], positions[static_cast<size_t>(b)]);
    }
    // The first letter always moves, so a shuffle is visible even with two letters.
    if (Vector2::Distance(positions[0], letterUIs[0]->transform().anchoredPosition) < 1) {
        std::uniform_int_distribution<int> other(1, n - 1);
        std::swap(positions[0], positions[static_cast<size_t>(other(rng_))]);
    }
    return positions;
}

void LetterWheel::Scramble(bool animate) {
    // Selected letters must stay put, since the line is drawn through their positions and would no
    // longer match them.
    if (state == State::Selecting || isAnimatingLetters || !selectedLetterUIs.empty()) return;
    std::vector<Vector2> places = PickRandomPositionsForLetters();
    if (!animate) {
        for (size_t i = 0; i < letterUIs.size(); ++i)
            letterUIs[i]->transform().anchoredPosition = places[i];
        return;
    }
    // Kept apart from the sequence's own copy so that FinishShuffle can still put the letters in
    // place after the sequence is stopped.
    shuffleTargets_ = places;
    shuffleTask_ = StartCoroutine(AnimateShuffle(std::move(places)));
}

void LetterWheel::FinishShuffle() {
    if (!isAnimatingLetters && !shuffleTask_) return;
    if (shuffleTask_) StopCoroutine(shuffleTask_);
    shuffleTask_ = 0;
    isAnimatingLetters = false;
    for (size_t i = 0; i < letterUIs.size(); ++i) {
        // The moves go first, then the final position is written, so that a leftover animation
        // cannot overwrite it.
        UIAnimation::DestroyAllAnimations(letterUIs[i]->gameObject());
        if (i < shuffleTargets_.size())
            letterUIs[i]->transform().anchoredPosition = shuffleTargets_[i];
    }
    shuffleTargets_.clear();
}

void LetterWheel::OnDisable() {
    // Deactivation stops the shuffle's sequence and holds the letters' animations; left alone,
    // the wheel would stay locked (shuffling, or selecting with a stale letter) for good.
    CancelSelection();
    FinishShuffle();
}

// The places are taken by value because the sequence can outlive the vector in Scramble that they
// came from.
Sequence LetterWheel::AnimateShuffle(std::vector<Vector2> places) {
    isAnimatingLetters = true;
    for (size_t i = 0; i < letterUIs.size(); ++i) {
        RectTransform& rect = letterUIs[i]->transform();
        UIAnimation& x = UIAnimation::PositionX(rect, places[i].x, kShuffleDuration);
        x.style = UIAnimation::Style::EaseOut;
        x.Play();
        UIAnimation& y = UIAnimation::PositionY(rect, places[i].y, kShuffleDuration);
        y.style = UIAnimation::Style::EaseOut;
        y.Play();
    }
    // The wait equals the length of the moves, so the wheel accepts letters again about when they
    // arrive.
    co_await WaitForAnimation(kShuffleDuration);
    isAnimatingLetters = false;
    shuffleTask_ = 0;
    shuffleTargets_.clear();
}

void LetterWheel::OnPointerDown(PointerEventData& e) {
    // A press starts a new word: letters typed before it are dropped.
    ClearTypedSelection();
    state = State::Selecting;
    // The press itself can take a letter, without any drag. During a shuffle it takes none, but
    // the state is already Selecting, so the same drag starts to pick letters once the shuffle
    // ends.
    DragUpdate(e.position, e.mapping);
}

void LetterWheel::OnDrag(PointerEventData& e) {
    DragUpdate(e.position, e.mapping);
}

void LetterWheel::DragUpdate(Vector2 screenPx, const ScreenMapping& mapping) {
    // A drag whose press was before a reset builds nothing.
    if (isAnimatingLetters || state != State::Selecting) return;
    std::optional<Vector2> local =
        ScreenPointToLocalPointInRectangle(transform(), screenPx, mapping);
    if (!local) return;
    // Letters are tested in their own order, not the finger's: one event passing near two
    // letters adds them in letter order.
    for (LetterUI* letter : letterUIs) {
        bool selected = std::find(selectedLetterUIs.begin(), selectedLetterUIs.end(), letter) !=
                        selectedLetterUIs.end();
        // A letter already taken is passed over, so dragging back across it neither removes it nor
        // adds it twice.
        if (!selected &&
            Vector2::Distance(letter->transform().anchoredPosition, *local) <= selectThreshold)
            AddLetter(*letter);
    }
    if (lineFollowsFinger) RedrawLine(&*local);
}

void LetterWheel::AddLetter(LetterUI& letter) {
    // Added before the line and the event, so both already include the new letter.
    selectedLetterUIs.push_back(&letter);
    if (letter.letterText) letter.letterText->color = selectedTextColor;
    if (letter.selectedIndicator) letter.selectedIndicator->gameObject().SetActive(true);
    RedrawLine(nullptr);
    OnSelectedLettersUpdated.Invoke(GetSelectedWord());
    if (soundPlayer) soundPlayer->Play("letter-selected");
}

// The listeners run while the letters are still selected, so a shuffle they ask for is refused
// unless they clear the selection first. A release with no letters reports no word, and the
// clearing afterwards does not raise OnSelectedLettersUpdated.
void LetterWheel::OnPointerUp(PointerEventData&) {
    state = State::Idle;
    std::string word = GetSelectedWord();
    if (!OnWordSelected.empty() && !word.empty()) OnWordSelected.Invoke(word);
    ClearSelection();
}

bool LetterWheel::TypeLetter(char ch) {
    if (state == State::Selecting || isAnimatingLetters) return false;
    // The cast to unsigned char is required: tolower is undefined for negative values, which a
    // plain char may hold.
    const std::string wanted(1, static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    for (LetterUI* letter : letterUIs) {
        // Tiles in use are skipped, so on a wheel with two e tiles the first two presses of e take
        // one each and a third returns false.
        if (std::find(selectedLetterUIs.begin(), selectedLetterUIs.end(), letter) !=
            selectedLetterUIs.end())
            continue;
        std::string own = letter->Letter();
        for (char& c : own) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (own != wanted) continue;
        AddLetter(*letter);
        return true;
    }
    return false;
}

bool LetterWheel::TakeBackLetter() {
    if (state == State::Selecting || isAnimatingLetters || selectedLetterUIs.empty()) return false;
    LetterUI* letter = selectedLetterUIs.back();
    selectedLetterUIs.pop_back();
    if (letter->letterText) letter->letterText->color = normalTextColor;
    if (letter->selectedIndicator) letter->selectedIndicator->gameObject().SetActive(false);
    RedrawLine(nullptr);
    // Taking back the last remaining letter reports an empty word.
    OnSelectedLettersUpdated.Invoke(GetSelectedWord());
    return true;
}

// Judges typed letters as a release judges dragged ones. The result is true whenever letters were
// handed in, whether or not anyone listens.
bool LetterWheel::SubmitSelection() {
    if (state == State::Selecting || isAnimatingLetters || selectedLetterUIs.empty()) return false;
    const std::string word = GetSelectedWord();
    if (!OnWordSelected.empty()) OnWordSelected.Invoke(word);
    ClearSelection();
    return true;
}

// Refused during a drag, so a key cannot drop letters from under the finger. Unlike
// CancelSelection, it tells listeners that the word is now empty.
bool LetterWheel::ClearTypedSelection() {
    if (state == State::Selecting || selectedLetterUIs.empty()) return false;
    ClearSelection();
    OnSelectedLettersUpdated.Invoke(std::string());
    return true;
}

// Also ends a drag in progress: with the state Idle, further drag events are ignored until the
// next press.
void LetterWheel::CancelSelection() {
    state = State::Idle;
    ClearSelection();
}

void LetterWheel::ClearSelection() {
    for (LetterUI* letter : selectedLetterUIs) {
        if (letter->letterText) letter->letterText->color = normalTextColor;
        if (letter->selectedIndicator) letter->selectedIndicator->gameObject().SetActive(false);
    }
    selectedLetterUIs.clear();
    RedrawLine(nullptr);
}

void LetterWheel::RedrawLine(const Vector2* finger) {
    if (!uiLine) return;
    std::vector<Vector2> points;
    for (LetterUI* letter : selectedLetterUIs)
        points.push_back(letter->transform().anchoredPosition);
    // The loose end appears once the finger is beyond the last letter's own reach: with a
    // threshold of 75, a finger 60 away adds no point and one 100 away does. With nothing selected
    // the list stays empty and the line is cleared.
    if (finger && !points.empty() && Vector2::Distance(points.back(), *finger) > selectThreshold)
        points.push_back(*finger);
    uiLine->SetPoints(points);
}

std::string LetterWheel::GetSelectedWord() const {
    std::string word;
    for (const LetterUI* letter : selectedLetterUIs) word += letter->Letter();
    return word;
}

float LetterWheel::OuterSide() const {
    Vector2 size = transform().size();
    // The same margin is added to the halo in Create, so this is the side of everything the wheel
    // draws as its background.
    return std::max(size.x, size.y) + kHaloMargin;
}

// Reads the letters as they stand on the circle, not in the order of letterUIs, by undoing the
// formula of GetLetterPositions: a letter at the left, (-215, 0), gives pi / 2, and one at the
// right gives -pi / 2, which becomes 3 pi / 2.
std::string LetterWheel::LettersInPlaceOrder() const {
    std::vector<std::pair<double, const LetterUI*>> byAngle;
    for (const LetterUI* letter : letterUIs) {
        Vector2 p = letter->transform().anchoredPosition;
        // Angle from the top, counter-clockwise, in [0, 2 pi).
        double angle = std::atan2(-p.x, p.y);
        // Rounding can leave the top letter at a tiny negative angle. Adding a full turn would
        // sort it last, so such values are left alone here and raised to 0 below.
        if (angle < -1e-6) angle += 2 * std::numbers::pi;
        byAngle.push_back({std::max(angle, 0.0), letter});
    }
    std::stable_sort(byAngle.begin(), byAngle.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& entry : byAngle) out += entry.second->Letter();
    return out;
}

namespace {
// Room around the letter circle for the letters themselves (and a rim).
constexpr float kDiscMargin = LetterWheel::kHaloMargin - 40;
}  // namespace

LetterWheel& LetterWheel::Create(GameObject& parent) {
    Scene& scene = parent.scene();
    GameObject& obj = scene.CreateObject("letter_wheel", &parent);
    RectTransform& rect = obj.transform();
    rect.SetAnchor({0.5f, 0.5f});
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {520, 520};

    // The soft disc behind the letters; it takes the wheel's presses and drags.
    GameObject& halo = scene.CreateObject("disc_halo", &obj);
    halo.transform().StretchToParent();
    halo.transform().sizeDelta = {kHaloMargin, kHaloMargin};
    auto& haloImage = halo.AddComponent<Image>();
    haloImage.shape = Image::Shape::Circle;
    haloImage.color = kTheme.play.wheelHalo;
    haloImage.raycastTarget = false;
    GameObject& disc = scene.CreateObject("disc", &obj);
    disc.transform().StretchToParent();
    disc.transform().sizeDelta = {kDiscMargin, kDiscMargin};
    auto& discImage = disc.AddComponent<Image>();
    discImage.shape = Image::Shape::Circle;
    discImage.color = kTheme.play.wheelDisc;

    GameObject& lineObj = scene.CreateObject("line", &obj);
    lineObj.transform().StretchToParent();
    auto& line = lineObj.AddComponent<UILine>();
    line.thickness = 16;
    line.lineRoundness = 8;

    auto& wheel = obj.AddComponent<LetterWheel>();
    wheel.uiLine = &line;
    wheel.lineFollowsFinger = true;
    wheel.normalTextColor = kTheme.play.wheelLetter;
    wheel.selectedTextColor = Color::White();
    wheel.selectThreshold = 75;
    // Bigger wheels and smaller letters as the count grows, so neighbours never touch.
    // The largest, with its halo, still fits between the game screen's button stacks.
    wheel.scaleInfos = {{2, 1.15f, 380}, {3, 1.15f, 400}, {4, 1.1f, 430}, {5, 1.05f, 460},
                        {6, 1.0f, 480},  {7, 0.92f, 500}, {8, 0.85f, 510}};
    wheel.Initialize();
    return wheel;
}

}  // namespace brenvik
