#include "app/look_commands.h"

#include <algorithm>
#include <cmath>

#include "app/script_driver.h"
#include "platform/button.h"
#include "platform/canvas_group.h"
#include "platform/engine.h"
#include "platform/layout_pass.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/accessibility.h"
#include "playfield/letter_wheel.h"
#include "playfield/play_buttons.h"
#include "playfield/play_screen_layout.h"
#include "playfield/target_hint_prompt.h"
#include "playfield/ui_animation.h"
#include "playfield/wheel_tutorial.h"
#include "playfield/word_board_cell.h"

namespace brenvik {
namespace {

// The screen rectangle of four canvas corners, rounded to pixels.
Json ScreenBox(const Engine& engine, const Vector2 (&corners)[4]) {
    // The bounds start inside out so that the first corner replaces all four. Taking the minimum
    // and maximum after mapping gives a proper box whichever way the axes run and even if the
    // rectangle is rotated.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 c : corners) {
        Vector2 p = engine.mapping().CanvasToScreen(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The size is rounded from the exact difference, not from the rounded edges: 10.4 to 20.6
    // gives left 10 and width 10, although the right edge alone would round to 21.
    return Json::array({std::lround(x0), std::lround(y0), std::lround(x1 - x0), std::lround(y1 - y0)});
}

Json ScreenBox(const Engine& engine, const RectTransform& rect) {
    Vector2 corners[4];
    rect.GetWorldCorners(corners);
    return ScreenBox(engine, corners);
}

// The drawn wheel: its own square grown by the halo, about its centre.
Json WheelBox(const Engine& engine, const LetterWheel& wheel) {
    const RectTransform& rt = wheel.transform();
    // The square is laid out in the wheel's own space and then sent through its world matrix, so
    // the wheel's scale applies to the halo too. An outer side of 600 puts the corners 300 either
    // way from the centre.
    const float half = wheel.OuterSide() / 2;
    const Vector2 c = rt.rect().center();
    const Affine2D m = rt.WorldMatrix();
    Vector2 corners[4] = {m.Apply(c + Vector2{-half, -half}), m.Apply(c + Vector2{half, -half}),
                          m.Apply(c + Vector2{half, half}), m.Apply(c + Vector2{-half, half})};
    return ScreenBox(engine, corners);
}

// The drawn extent of a text's letters (its mesh), not its box.
Json LetterBox(const Engine& engine, Text& text) {
    const Rect r = text.GetMesh().currentVertCount() ? text.meshBounds() : Rect{};
    const Affine2D m = text.transform().WorldMatrix();
    Vector2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMax(), r.yMax()}),
                          m.Apply({r.xMin(), r.yMax()})};
    return ScreenBox(engine, corners);
}

// The shown texts of the top bar (its captions, the offer's amount) by path under its layer,
// with their letters' boxes, to tell whether anything there covers or cuts them.
Json TopBarTexts(const Engine& engine, Scene& scene) {
    Json out = Json::object();
    GameObject* layer = scene.Find("Canvas/TopBarLayer");
    if (!layer || !layer->activeInHierarchy()) return out;
    for (Text* text : layer->GetComponentsInChildren<Text>()) {
        float alpha = text->color.a;  // faded out with its groups counts as not shown
        for (GameObject* o = &text->gameObject(); o; o = o->parent())
            if (const CanvasGroup* g = o->GetComponent<CanvasGroup>()) alpha *= g->alpha;
        if (!text->isActiveAndEnabled() || text->text.empty() || alpha <= 0.01f) continue;
        std::string path = text->gameObject().name();
        for (GameObject* p = text->gameObject().parent(); p && p != layer; p = p->parent()) path = p->name() + "/" + path;
        out[path] = {{"text", text->text}, {"box", LetterBox(engine, *text)}};
    }
    return out;
}

}  // namespace

void RegisterLookCommands(ScriptDriver& driver) {
    Engine& engine = driver.engine();
    driver.AddStateWriter([&engine, &driver](Json& state) {
        Scene* scene = engine.scene();
        if (!scene) return;
        RunLayout(*scene);
        Json layout = Json::object();
        for (PlayScreenLayout* l : scene->FindObjectsOfType<PlayScreenLayout>())
            if (l->isActiveAndEnabled() && l->board) layout["board"] = ScreenBox(engine, *l->board);
        if (LetterWheel* wheel = scene->FindObjectOfType<LetterWheel>(); wheel && wheel->isActiveAndEnabled())
            layout["wheel"] = WheelBox(engine, *wheel);
        // Where the buttons of "buttons" are (those a tap would reach), board cells left out.
        Json buttons = Json::object();
        for (Selectable* b : driver.ReachableSelectables()) {
            if (!dynamic_cast<Button*>(b) || b->gameObject().GetComponent<WordBoardCell>()) continue;
            const std::string& name = b->gameObject().name();
            if (!buttons.contains(name)) buttons[name] = ScreenBox(engine, b->transform());
        }
        layout["buttons"] = std::move(buttons);
        layout["topBarTexts"] = TopBarTexts(engine, *scene);
        state["layout"] = std::move(layout);

        Json looks = Json::object();
        for (HintButtonLook* look : scene->FindObjectsOfType<HintButtonLook>()) {
            if (!look->isActiveAndEnabled()) continue;
            const bool active = look->isActive && look->isActive();
            looks[look->gameObject().name()] = active ? "active" : look->disabledLook() ? "disabled" : "idle";
        }
        state["hintLook"] = std::move(looks);

        TargetHintPrompt* prompt = scene->FindObjectOfType<TargetHintPrompt>(true);
        state["targetHint"] = {{"prompt", prompt && prompt->prompt && prompt->prompt->activeInHierarchy()},
                               {"pulsing", prompt ? prompt->pulsing().size() : 0}};

        const AccessibilityOptions& access = Accessibility::Current();
        state["settings"] = {{"largeText", access.largeText},
                             {"reducedMotion", access.reducedMotion},
                             {"highContrast", access.highContrast}};
        // Animations playing or waiting to start: none once a screen has come to rest.
        int moving = 0;
        for (UIAnimation* a : scene->FindObjectsOfType<UIAnimation>())
            if (a->isActiveAndEnabled() && a->IsMovingOnScreen()) ++moving;
        state["animations"] = moving;
        // Whether the scene asks for the next frame: false is what lets a windowed game sleep.
        state["wantsFrame"] = scene->NextWake().everyFrame;

        WheelTutorial* tutorial = scene->FindObjectOfType<WheelTutorial>(true);
        state["tutorial"] = tutorial && tutorial->showing();
        state["tutorialDone"] = tutorial && tutorial->done();
    });
}

}  // namespace brenvik
