#include "playfield/selected_letters.h"

#include <algorithm>
#include <memory>

#include "platform/canvas_group.h"
#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_animation.h"
#include "playfield/ui_effects.h"
#include "playfield/ui_utilities.h"
#include "playfield/ui_factory.h"

namespace brenvik {

SelectedLetters& SelectedLetters::Create(GameObject& parent, const Style& style) {
    Scene& scene = parent.scene();
    GameObject& root = scene.CreateObject("SelectedLetters", &parent);
    root.transform().sizeDelta = style.size;
    auto& box = root.AddComponent<SelectedLetters>();
    box.paddingX = style.paddingX;
    box.minWidth = style.minWidth;

    GameObject& container = scene.CreateObject("Container", &root);
    container.transform().sizeDelta = {style.minWidth, style.height};
    // The pill is only a display, so touches pass through it.
    container.AddComponent<CanvasGroup>().blocksRaycasts = false;

    GameObject& bg = scene.CreateObject("Background", &container);
    bg.transform().StretchToParent();
    auto& image = bg.AddComponent<Image>();
    image.shape = Image::Shape::RoundedRectangle;
    image.cornerRadius = style.cornerRadius;
    image.raycastTarget = false;

    // Created after the background, so that the letters are drawn over it.
    Text& text = Ui::MakeLabel(container, "SelectedLettersText", style.fontSize);
    text.color = style.textColor;

    box.container = &container;
    box.backgroundImage = &image;
    box.selectedLettersText = &text;
    // Stays hidden until SetSelectedLetters is given some letters.
    container.SetActive(false);
    return box;
}

void SelectedLetters::FitBackground() {
    if (!container || !selectedLettersText) return;
    // The padding counts on both sides: with paddingX 30, text 200 wide gives a pill of 260,
    // unless minWidth is larger.
    const float width = selectedLettersText->preferredWidth() + 2 * paddingX;
    container->transform().sizeDelta.x = std::max(minWidth, width);
}

void SelectedLetters::SetSelectedLetters(const std::string& selectedLetters, Color packColor) {
    // A shake or fade from the previous verdict would go on moving or hiding the new letters, so
    // both are stopped before anything is reset.
    StopAllCoroutines();
    if (container) UIAnimation::DestroyAllAnimations(*container);
    if (backgroundImage) UIAnimation::DestroyAllAnimations(backgroundImage->gameObject());
    if (container) {
        // Undoes the zero alpha left by FadeOutContainer or OnDisable.
        if (auto* group = container->GetComponent<CanvasGroup>()) group->alpha = 1;
        container->SetActive(true);
    }
    letters_ = selectedLetters;
    if (selectedLettersText) {
        // SetCorrect and SetExtraWord hide the real text through its alpha, so it has to be made
        // opaque again here.
        selectedLettersText->color = selectedLettersText->color.WithAlpha(1);
        selectedLettersText->text = Ui::DisplayLetters(selectedLetters);
    }
    // Letters taken back one by one (keyboard play) down to none: no empty pill.
    if (container && selectedLetters.empty()) container->SetActive(false);
    if (backgroundImage) backgroundImage->color = packColor;
    FitBackground();
}

void SelectedLetters::FadeOutBackground() {
    if (!backgroundImage) return;
    const Color c = backgroundImage->color;
    UIAnimation::Color(*backgroundImage, c, c.WithAlpha(0), FadeAnimDuration).Play();
}

void SelectedLetters::FadeOutContainer() {
    if (container) UIAnimation::Alpha(*container, 0, FadeAnimDuration).Play();
}

// Needs selectedLettersText to be set. The caller has to pass the copy's animations to
// PlayAndRemoveCopy, which destroys the copy and lowers liveCopies_ again.
Text& SelectedLetters::CopyTextComponent() {
    const Text& source = *selectedLettersText;
    const RectTransform& from = source.transform();
    GameObject& copyObj =
        gameObject().scene().CreateObject("SelectedLettersTextCopy", &gameObject());
    RectTransform& rt = copyObj.transform();
    rt.SetAnchor({0.5f, 0.5f});
    rt.pivot = from.pivot;
    // With both anchors on one point sizeDelta is the whole size, so the source's actual rect size
    // is used, not its sizeDelta.
    rt.sizeDelta = from.rect().size();
    rt.localRotation = from.localRotation;
    rt.localScale = from.localScale;
    // Placed after anchor, pivot and size are set, so that the copy lands exactly over the source
    // although their parents differ.
    rt.SetWorldPosition(from.WorldPosition());

    auto& copy = copyObj.AddComponent<Text>();
    copy.text = source.text;
    copy.font = source.font;
    copy.fontSize = source.fontSize;
    copy.fontStyle = source.fontStyle;
    copy.lineSpacing = source.lineSpacing;
    copy.alignment = source.alignment;
    copy.horizontalOverflow = source.horizontalOverflow;
    copy.verticalOverflow = source.verticalOverflow;
    copy.resizeTextForBestFit = source.resizeTextForBestFit;
    copy.resizeTextMinSize = source.resizeTextMinSize;
    copy.resizeTextMaxSize = source.resizeTextMaxSize;
    copy.color = source.color;
    copy.raycastTarget = false;

    auto& fitter = copyObj.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ++liveCopies_;
    return copy;
}

// Sends each letter to its own landing point. It returns false before making any copy when there
// is nothing to show or the number of points does not match, so SetCorrect can still fall back to
// the rising word.
bool SelectedLetters::FlyLettersTo(const Landing& landing) {
    Text& text = *selectedLettersText;
    const std::string shown = text.text;
    if (shown.empty() || landing.points.size() != shown.size()) return false;
    // Each letter starts where it stands in the box: the letters are centred as one line.
    const float total = text.preferredWidth();
    // A letter's centre is the mean of the text widths before and after adding it, measured from
    // the middle of the word. If the widths grow 0, 40, 100, the two letters stand at 20 - 50 =
    // -30 and 70 - 50 = 20.
    std::vector<float> centres;
    for (size_t i = 0; i < shown.size(); ++i) {
        text.text = shown.substr(0, i);
        const float before = text.preferredWidth();
        text.text = shown.substr(0, i + 1);
        centres.push_back((before + text.preferredWidth()) / 2 - total / 2);
    }
    // Measuring overwrote the real text, and CopyTextComponent reads it below.
    text.text = shown;

    // The tile's letter is drawn a little smaller than the tile; the flying letter ends so.
    const float endScale = landing.tileSide * 0.7f / static_cast<float>(selectedLettersText->fontSize);
    using S = UIAnimation::Style;
    for (size_t i = 0; i < shown.size(); ++i) {
        Text& copy = CopyTextComponent();
        copy.text = shown.substr(i, 1);
        RectTransform& rt = copy.transform();
        // The copy starts at the centre of the whole word, so it is shifted to where its letter
        // stood.
        rt.anchoredPosition.x += centres[i];
        // The landing point is converted to this object's space, the parent of the copy, and then
        // to an anchored position the animations can use.
        const Vector2 target =
            Utilities::AnchoredPositionFor(rt, Utilities::SwitchToRectTransform(landing.points[i], transform()));
        auto styled = [](UIAnimation& a, S style, float delay = 0) {
            a.style = style;
            a.startDelay = delay;
            return &a;
        };
        // A small stagger, as the tiles pop in one after another.
        const float delay = 0.02f * static_cast<float>(i);
        const Color c = copy.color;
        // X starts fast and Y starts slowly, so the letter flies in a curve. The fade waits for
        // the flight as well as the stagger: the fourth letter sets off after 0.06 seconds and
        // begins to fade FlyDuration later.
        PlayAndRemoveCopy({styled(UIAnimation::PositionX(rt, target.x, FlyDuration), S::EaseOut, delay),
                           styled(UIAnimation::PositionY(rt, target.y, FlyDuration), S::EaseIn, delay),
                           styled(UIAnimation::ScaleX(rt, endScale, FlyDuration), S::EaseOut, delay),
                           styled(UIAnimation::ScaleY(rt, endScale, FlyDuration), S::EaseOut, delay),
                           // Fades as its tile's letter appears under it.
                           styled(UIAnimation::Color(copy, c, c.WithAlpha(0), FadeAnimDuration), S::EaseIn,
                                  delay + FlyDuration)});
    }
    return true;
}

void SelectedLetters::SetCorrect() {
    if (!selectedLettersText) return;
    FadeOutBackground();
    // The landing is asked for only now, at the verdict. Without a landing function, or when the
    // letters cannot be matched to it, the word rises and fades as one piece.
    if (correctLanding && FlyLettersTo(correctLanding())) {
        selectedLettersText->color = selectedLettersText->color.WithAlpha(0);
        return;
    }
    Text& copy = CopyTextComponent();
    // Hidden only after the copy is made, because the copy takes over the text's colour, alpha
    // included.
    selectedLettersText->color = selectedLettersText->color.WithAlpha(0);

    const Color c = copy.color;
    UIAnimation& fade = UIAnimation::Color(copy, c, c.WithAlpha(0), FadeAnimDuration);
    fade.style = UIAnimation::Style::EaseOut;
    RectTransform& rt = copy.transform();
    const float y = rt.anchoredPosition.y;
    UIAnimation& rise = UIAnimation::PositionY(rt, y, y + 100, FadeAnimDuration);
    rise.style = UIAnimation::Style::EaseOut;
    PlayAndRemoveCopy({&fade, &rise});
}

void SelectedLetters::PlayAndRemoveCopy(std::initializer_list<UIAnimation*> anims) {
    // The copy goes once every one of its animations has applied its end value.
    auto unfinished = std::make_shared<int>(static_cast<int>(anims.size()));
    // All the animations must belong to one copy, since the last to finish destroys the object it
    // is handed. The count is shared by the handlers: with five animations, the first four only
    // lower it.
    for (UIAnimation* a : anims)
        a->OnAnimationFinished = [this, unfinished](GameObject& obj) {
            if (--*unfinished > 0) return;
            --liveCopies_;
            GameObject::Destroy(&obj);
        };
    // Started only once every handler is set, so that no finish can go uncounted.
    for (UIAnimation* a : anims) a->Play();
}

// Flies the word as a whole to the centre of animateTo, shrinking it to a fifth and fading it on
// the way; the size of animateTo is not used.
void SelectedLetters::SetExtraWord(Rect animateTo) {
    if (!selectedLettersText) return;
    FadeOutBackground();
    Text& copy = CopyTextComponent();
    selectedLettersText->color = selectedLettersText->color.WithAlpha(0);

    RectTransform& rt = copy.transform();
    const Vector2 target = Utilities::AnchoredPositionFor(
        rt, Utilities::SwitchToRectTransform(animateTo.center(), transform()));

    const Color c = copy.color;
    auto styled = [](UIAnimation& a, UIAnimation::Style style) -> UIAnimation* {
        a.style = style;
        return &a;
    };
    using S = UIAnimation::Style;
    PlayAndRemoveCopy(
        {styled(UIAnimation::Color(copy, c.WithAlpha(0), FadeAnimDuration), S::EaseIn),
         styled(UIAnimation::PositionX(rt, target.x, FadeAnimDuration), S::EaseOut),
         styled(UIAnimation::PositionY(rt, target.y, FadeAnimDuration), S::EaseOut),
         styled(UIAnimation::ScaleX(rt, 0.2f, FadeAnimDuration), S::EaseIn),
         styled(UIAnimation::ScaleY(rt, 0.2f, FadeAnimDuration), S::EaseIn)});
}

void SelectedLetters::SetAlreadyFound() {
    // Fades pill and letters together through the container, so no copy is needed and the text
    // keeps its alpha.
    FadeOutContainer();
}

void SelectedLetters::SetWrong() {
    StopAllCoroutines();
    if (backgroundImage) backgroundImage->color = kTheme.play.wrong.WithAlpha(backgroundImage->color.a);
    StartCoroutine(Shake());
}

Sequence SelectedLetters::Shake() {
    if (!container) co_return;
    // Absolute positions: the box rests at X = 0.
    co_await ShakeSequence(container->transform(), 0, ShakeAmount, 4, ShakeAnimDuration);
    co_await WaitForAnimation(ShakeAnimDuration);
    FadeOutContainer();
}

void SelectedLetters::OnDisable() {
    // Deactivation stops the shake part-way (before its fade); finish every verdict as it would
    // have ended rather than leave the box shown off its rest.
    StopAllCoroutines();
    if (!container) return;
    // Removed before the rest values are written, so that no animation can overwrite them. The
    // alpha of 0 lasts until SetSelectedLetters sets it back to 1.
    UIAnimation::DestroyAllAnimations(*container);
    container->transform().anchoredPosition.x = 0;
    if (auto* group = container->GetComponent<CanvasGroup>()) group->alpha = 0;
}

}  // namespace brenvik
