#include "playfield/wheel_tutorial.h"

#include <algorithm>
#include <cctype>

#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "playfield/letter_wheel.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"
#include "playfield/vector_icon.h"

namespace brenvik {
WheelTutorial& WheelTutorial::Build(LetterWheel& wheel) {
    GameObject& obj = wheel.gameObject();
    auto& tutorial = obj.AddComponent<WheelTutorial>();
    tutorial.wheel = &wheel;
    // A child of the wheel drawn after its letters; letter positions are its own.
    GameObject& hand = Ui::MakeRect(obj, "TutorialHand", {0.5f, 0.5f}, {0, 0}, {170, 170});
    GameObject& shadow = Ui::MakeRect(hand, "Shadow", {0.5f, 0.5f}, {6, -6}, {170, 170});
    auto& shadowIcon = shadow.AddComponent<VectorIcon>();
    shadowIcon.kind = VectorIcon::Kind::Hand;
    shadowIcon.color = kTheme.play.handShadow;
    GameObject& front = Ui::MakeRect(hand, "Front", {0.5f, 0.5f}, {0, 0}, {170, 170});
    auto& icon = front.AddComponent<VectorIcon>();
    icon.kind = VectorIcon::Kind::Hand;
    icon.color = kTheme.play.hand;
    hand.SetActive(false);
    tutorial.hand = &hand;
    return tutorial;
}

void WheelTutorial::Start() {
    if (!wheel) return;
    // An empty selection is no pick. The showing() test ignores picks made while no hand is up,
    // and since Finish hides the hand, later picks do not call onDone again.
    listener_ = wheel->OnSelectedLettersUpdated.AddListener([this](const std::string& letters) {
        if (!letters.empty() && showing()) Finish();
    });
}

// Takes the first unused wheel letter for each character, ignoring case, so "noon" needs two n and
// two o. One character without a free letter makes the whole path empty, which callers read as
// nothing to trace.
std::vector<LetterUI*> WheelTutorial::PathFor(const std::string& word) const {
    std::vector<LetterUI*> path;
    for (char ch : word) {
        const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        auto it = std::find_if(wheel->letterUIs.begin(), wheel->letterUIs.end(), [&](LetterUI* l) {
            return !l->Letter().empty() &&
                   std::tolower(static_cast<unsigned char>(l->Letter()[0])) == want &&
                   std::find(path.begin(), path.end(), l) == path.end();
        });
        if (it == wheel->letterUIs.end()) return {};
        path.push_back(*it);
    }
    return path;
}

std::string WheelTutorial::TraceKey() const {
    std::string key = wordToTrace ? wordToTrace() : std::string();
    // The bar keeps word and letters apart: without it "ab" with "c" and "a" with "bc" would give
    // the same key.
    key += '|';
    for (const LetterUI* l : wheel->letterUIs) key += l->Letter();
    return key;
}

void WheelTutorial::Update() {
    if (done_ || !wheel || !hand) return;
    if (wheel->isAnimatingLetters) {
        // A shuffle: trace again from the letters' new places once it ends.
        Hide();
        // The key may be the same after a shuffle, so without this the hand might not come back.
        decided_ = false;
        return;
    }
    const std::string key = TraceKey();
    if (decided_ && key == shownFor_) return;
    // A new level: trace its word, if it has one to trace.
    Hide();
    // Set even when there turns out to be nothing to trace, so the level is judged once and not on
    // each frame.
    decided_ = true;
    shownFor_ = key;
    const std::string word = wordToTrace ? wordToTrace() : std::string();
    // One letter makes no path to slide along.
    if (word.size() < 2 || PathFor(word).empty()) return;
    hand->SetAsLastSibling();  // over the letters the level start put under the wheel
    hand->SetActive(true);
    trace_ = StartCoroutine(Trace());
}

// The word is fixed for the coroutine's life, but the path is looked up anew each round. Three
// letters take 0.3 + 2 * 0.5 + 0.6 = 1.9 seconds a round.
Sequence WheelTutorial::Trace() {
    const std::string word = wordToTrace ? wordToTrace() : std::string();
    RectTransform& rect = hand->transform();
    for (;;) {
        const std::vector<LetterUI*> path = PathFor(word);
        if (path.empty()) co_return;
        rect.anchoredPosition = path[0]->transform().anchoredPosition;
        co_await WaitForSeconds{kHoldTime / 2};
        for (size_t i = 1; i < path.size(); ++i) {
            const Vector2 to = path[i]->transform().anchoredPosition;
            if (UIAnimation::reducedMotion) {
                rect.anchoredPosition = to;
            } else {
                // Equal times and easing on both axes move the hand in a straight line.
                UIAnimation& x = UIAnimation::PositionX(rect, to.x, kMoveTime);
                UIAnimation& y = UIAnimation::PositionY(rect, to.y, kMoveTime);
                for (UIAnimation* a : {&x, &y}) {
                    a->style = UIAnimation::Style::EaseOut;
                    a->startDelay = 0;
                    a->Play();
                }
            }
            // The wait is the same when the hand jumps, so reduced motion keeps the rhythm.
            co_await WaitForSeconds{kMoveTime};
        }
        co_await WaitForSeconds{kHoldTime};
    }
}

void WheelTutorial::Hide() {
    // Stopping the coroutine would not end a move it has already started, so the hand's animations
    // are destroyed too. Calling this with nothing running is fine, as 0 stands for no trace.
    if (trace_) StopCoroutine(trace_);
    trace_ = 0;
    if (hand) {
        UIAnimation::DestroyAllAnimations(*hand);
        hand->SetActive(false);
    }
}

void WheelTutorial::Finish() {
    Hide();
    // Set before the callback, so that code run by onDone already sees done() as true.
    done_ = true;
    if (onDone) onDone();
}

void WheelTutorial::OnDisable() {
    Hide();
    decided_ = false;
}

}  // namespace brenvik
