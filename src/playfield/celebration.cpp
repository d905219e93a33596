#include "playfield/celebration.h"

#include <cmath>
#include <numbers>
#include <random>

#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_factory.h"
#include "playfield/vector_icon.h"

namespace brenvik {
namespace {

constexpr Color kRibbon{1.0f, 0.78f, 0.26f, 1};
constexpr Color kRibbonText{0.30f, 0.17f, 0.02f, 1};

UIAnimation& Styled(UIAnimation& a, UIAnimation::Style style, float delay = 0) {
    a.style = style;
    a.startDelay = delay;
    a.loopType = UIAnimation::LoopType::None;
    return a;
}

}  // namespace

ConfettiBurst* ConfettiBurst::Play(GameObject& layer, Vector2 canvasPoint, int count,
                                   const std::vector<Color>& colors, unsigned seed) {
    if (UIAnimation::reducedMotion || count <= 0 || colors.empty()) return nullptr;
    GameObject& root = layer.scene().CreateObject("ConfettiBurst", &layer);
    root.transform().StretchToParent();
    auto& burst = root.AddComponent<ConfettiBurst>();
    const Vector2 origin = root.transform().WorldToLocal(canvasPoint);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
        GameObject& piece = Ui::MakeRect(root, "Piece", {0.5f, 0.5f}, origin, {18 + 10 * unit(rng), 30});
        auto& image = piece.AddComponent<Image>();
        image.color = colors[static_cast<size_t>(i) % colors.size()];
        image.raycastTarget = false;
        RectTransform& rt = piece.transform();
        // Upward and outward, then a fall under "gravity" folded into the end point.
        const float angle = std::numbers::pi_v<float> * (0.1f + 0.8f * unit(rng));
        const float reach = 260 + 420 * unit(rng);
        const Vector2 end{origin.x + std::cos(angle) * reach,
                          origin.y + std::sin(angle) * reach * 0.8f - 260 * unit(rng)};
        const float delay = 0.08f * unit(rng);
        auto finished = [&burst](GameObject& obj) {
            --burst.left_;
            GameObject::Destroy(&obj);
            if (burst.left_ == 0) GameObject::Destroy(&burst.gameObject());
        };
        ++burst.left_;
        Styled(UIAnimation::PositionX(rt, end.x, kDuration), UIAnimation::Style::EaseOut, delay).Play();
        Styled(UIAnimation::PositionY(rt, end.y, kDuration), UIAnimation::Style::EaseOut, delay).Play();
        Styled(UIAnimation::RotationZ(rt, 0, (unit(rng) - 0.5f) * 1440, kDuration), UIAnimation::Style::Linear, delay)
            .Play();
        UIAnimation& fade = Styled(UIAnimation::Alpha(piece, 1, 0, kDuration * 0.45f), UIAnimation::Style::EaseIn,
                                   delay + kDuration * 0.55f);
        fade.OnAnimationFinished = finished;
        fade.Play();
    }
    return &burst;
}

CompletionCard::Kind CompletionCard::For(int levelInCategory, int levelsInCategory, int categoryInPack,
                                         int categoriesInPack) {
    if (levelsInCategory <= 0 || levelInCategory < levelsInCategory) return Kind::None;
    return categoryInPack + 1 >= categoriesInPack ? Kind::Pack : Kind::Category;
}

GameObject& CompletionCard::Build(GameObject& card, Kind kind, const std::string& name) {
    if (GameObject* old = card.Find("CompletionRibbon")) GameObject::Destroy(old);
    GameObject& ribbon = Ui::MakeRect(card, "CompletionRibbon", {0.5f, 1}, {0, 10}, {700, 150});
    Ui::MakePanel(ribbon, kRibbon, 40).raycastTarget = false;
    GameObject& title = Ui::MakeRect(ribbon, "Title", {0.5f, 1}, {0, -45}, {520, 64});
    Ui::MakeText(title, "Text", kind == Kind::Pack ? "PACK COMPLETE" : "CATEGORY COMPLETE", 50, kRibbonText);
    GameObject& label = Ui::MakeRect(ribbon, "Name", {0.5f, 0}, {0, 38}, {520, 52});
    Ui::MakeText(label, "Text", name, 38, kRibbonText);
    for (float x : {-300.0f, 300.0f}) {
        GameObject& star = Ui::MakeRect(ribbon, "Star", {0.5f, 0.5f}, {x, 0}, {88, 88});
        auto& icon = star.AddComponent<VectorIcon>();
        icon.kind = VectorIcon::Kind::Star;
        icon.color = Color::White();
    }
    return ribbon;
}

void LevelEntrance::Play(RectTransform& board, RectTransform& wheel) {
    if (UIAnimation::reducedMotion) return;
    const float y = board.anchoredPosition.y;
    Styled(UIAnimation::PositionY(board, y - kRise, y, kDuration), UIAnimation::Style::EaseOut).Play();
    Styled(UIAnimation::Alpha(board.gameObject(), 0, 1, kDuration), UIAnimation::Style::EaseOut).Play();
    for (UIAnimation* a : {&UIAnimation::ScaleX(wheel, 0.8f, 1, kDuration), &UIAnimation::ScaleY(wheel, 0.8f, 1, kDuration)})
        Styled(*a, UIAnimation::Style::EaseOut).Play();
}

}  // namespace brenvik
