#include "playfield/celebration.h"

#include <cmath>
#include <numbers>
#include <random>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"
#include "playfield/vector_icon.h"

namespace brenvik {
namespace {


// Sets the style, delay and no looping on an animation and returns it, so the caller can go
// straight on to Play.
UIAnimation& Styled(UIAnimation& a, UIAnimation::Style style, float delay = 0) {
    a.style = style;
    a.startDelay = delay;
    a.loopType = UIAnimation::LoopType::None;
    return a;
}

}  // namespace

// The seed fixes the random sequence, so the same seed and shot repeat the same volley. An empty
// colour list must be turned away here because the colour index is taken modulo its size.
ConfettiBurst* ConfettiBurst::Play(GameObject& layer, const ConfettiShot& shot, const std::vector<Color>& colors,
                                   unsigned seed) {
    const int count = shot.count;
    if (UIAnimation::reducedMotion || count <= 0 || colors.empty()) return nullptr;
    GameObject& root = layer.scene().CreateObject("ConfettiBurst", &layer);
    root.transform().StretchToParent();
    auto& burst = root.AddComponent<ConfettiBurst>();
    // The shot's point is in world space; the pieces need it in the root's own space, which is why
    // the root is stretched first.
    const Vector2 origin = root.transform().WorldToLocal(shot.from);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
        GameObject& piece = Ui::MakeRect(root, "Piece", {0.5f, 0.5f}, origin, {18 + 10 * unit(rng), 30});
        auto& image = piece.AddComponent<Image>();
        image.color = colors[static_cast<size_t>(i) % colors.size()];
        image.raycastTarget = false;
        RectTransform& rt = piece.transform();
        // Along the shot, then a fall under "gravity" folded into the end point.
        const float angle = shot.direction + shot.spread * (unit(rng) - 0.5f);
        // Between 40 % and 100 % of the reach: with 680 a piece travels 272 to 680 units.
        const float reach = shot.reach * (0.4f + 0.6f * unit(rng));
        // The vertical part is flattened to 0.8 and lowered by up to 260 units. There is no
        // physics step; the piece just eases to this point.
        const Vector2 end{origin.x + std::cos(angle) * reach,
                          origin.y + std::sin(angle) * reach * 0.8f - 260 * unit(rng)};
        const float delay = 0.08f * unit(rng);
        // Runs when a piece has faded. The burst is held by reference, which holds up because it
        // is destroyed only when the last piece reports.
        auto finished = [&burst](GameObject& obj) {
            --burst.left_;
            GameObject::Destroy(&obj);
            if (burst.left_ == 0) GameObject::Destroy(&burst.gameObject());
        };
        // Counted before the animations start, so the count covers the piece whenever its fade
        // ends.
        ++burst.left_;
        Styled(UIAnimation::PositionX(rt, end.x, kDuration), UIAnimation::Style::EaseOut, delay).Play();
        Styled(UIAnimation::PositionY(rt, end.y, kDuration), UIAnimation::Style::EaseOut, delay).Play();
        // Spins by up to 720 either way.
        Styled(UIAnimation::RotationZ(rt, 0, (unit(rng) - 0.5f) * 1440, kDuration), UIAnimation::Style::Linear, delay)
            .Play();
        // Starts at 55 % of the duration and lasts the other 45 %: 0.66 s plus 0.54 s makes the
        // full 1.2 s. The fade thus ends with the movement, and its end can stand for the whole
        // piece.
        UIAnimation& fade = Styled(UIAnimation::Alpha(piece, 1, 0, kDuration * 0.45f), UIAnimation::Style::EaseIn,
                                   delay + kDuration * 0.55f);
        fade.OnAnimationFinished = finished;
        fade.Play();
    }
    return &burst;
}

CompletionCard::Kind CompletionCard::For(int levelInCategory, int levelsInCategory, int categoryInPack,
                                         int categoriesInPack) {
    // Levels count from 1 and categories from 0. Level 20 of 20 in category 4 of 5 gives Pack, as
    // 4 + 1 reaches 5; in category 3 it gives Category. An empty category never completes.
    if (levelsInCategory <= 0 || levelInCategory < levelsInCategory) return Kind::None;
    return categoryInPack + 1 >= categoriesInPack ? Kind::Pack : Kind::Category;
}

GameObject& CompletionCard::Build(GameObject& card, Kind kind, const std::string& name) {
    if (GameObject* old = card.Find("CompletionRibbon")) GameObject::Destroy(old);
    GameObject& ribbon = Ui::MakeRect(card, "CompletionRibbon", {0.5f, 1}, {0, 40}, {780, 160});
    Ui::MakePanel(ribbon, kTheme.play.ribbon, 44).raycastTarget = false;
    auto line = [&ribbon](const char* objectName, float y, float height, const std::string& text, int size) {
        GameObject& rect = Ui::MakeRect(ribbon, objectName, {0.5f, 1}, {0, y}, {540, height});
        Text& t = Ui::MakeText(rect, "Text", text, size, kTheme.play.ribbonText);
        t.resizeTextForBestFit = true;  // a long name shrinks rather than leaving the band
        t.resizeTextMinSize = size / 2;
        t.resizeTextMaxSize = size;
    };
    line("Title", -48, 64, kind == Kind::Pack ? "PACK COMPLETE" : "CATEGORY COMPLETE", 48);
    line("Name", -112, 48, name, 38);
    for (float x : {-320.0f, 320.0f}) {
        GameObject& star = Ui::MakeRect(ribbon, "Star", {0.5f, 0.5f}, {x, 0}, {84, 84});
        auto& icon = star.AddComponent<VectorIcon>();
        icon.kind = VectorIcon::Kind::Star;
        icon.color = Color::White();
    }
    return ribbon;
}

void LevelEntrance::Play(RectTransform& board, RectTransform& wheel) {
    if (UIAnimation::reducedMotion) return;
    // The resting place is read first, as the animation starts by moving the board below it. With
    // reduced motion neither object is touched.
    const float y = board.anchoredPosition.y;
    Styled(UIAnimation::PositionY(board, y - kRise, y, kDuration), UIAnimation::Style::EaseOut).Play();
    Styled(UIAnimation::Alpha(board.gameObject(), 0, 1, kDuration), UIAnimation::Style::EaseOut).Play();
    for (UIAnimation* a : {&UIAnimation::ScaleX(wheel, 0.8f, 1, kDuration), &UIAnimation::ScaleY(wheel, 0.8f, 1, kDuration)})
        Styled(*a, UIAnimation::Style::EaseOut).Play();
}

}  // namespace brenvik
