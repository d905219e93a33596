// Hit testing and pointer routing: topmost target, group touch flags, masks, clicks, drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_rect.h"
#include "platform/slider.h"
#include "platform/toggle.h"

namespace brenvik {
namespace {

// Canvas 1080x1920 shown 1:1, so screen pixel (x, y) is canvas (x, 1920 - y).
struct InputFixture {
    Scene scene;
    EventSystem* events;
    InputFixture() {
        events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        events->SetScreenMapping({1080, 1920});
    }
    // A solid image covering canvas rectangle (x, y, w, h) (y up), under parent.
    GameObject& Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        auto& rt = o.transform();
        rt.SetAnchor({0, 0});
        rt.pivot = {0, 0};
        Vector2 origin = parent ? parent->transform().WorldMatrix().Inverse().Apply({r.x, r.y}) -
                                      parent->transform().rect().min()
                                : Vector2{r.x, r.y};
        rt.anchoredPosition = origin;
        rt.sizeDelta = {r.width, r.height};
        o.AddComponent<Image>();
        return o;
    }
    static Vector2 Screen(float cx, float cy) { return {cx, 1920 - cy}; }
    std::string Top(float cx, float cy) {
        GameObject* o = events->RaycastTop(Screen(cx, cy));
        return o ? o->name() : "";
    }
};

struct Log : Component,
             IPointerDownHandler,
             IPointerUpHandler,
             IPointerClickHandler,
             IBeginDragHandler,
             IDragHandler,
             IEndDragHandler {
    std::vector<std::string>* out = nullptr;
    void Say(const char* what) { out->push_back(gameObject().name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Say("down"); }
    void OnPointerUp(PointerEventData&) override { Say("up"); }
    void OnPointerClick(PointerEventData&) override { Say("click"); }
    void OnBeginDrag(PointerEventData&) override { Say("begin"); }
    void OnDrag(PointerEventData&) override { Say("drag"); }
    void OnEndDrag(PointerEventData&) override { Say("end"); }
};

TEST(HitTesting, TopmostSiblingWinsAndGroupsMaskAndFlagsDecide) {
    InputFixture f;
    GameObject& back = f.Box("back", {0, 0, 500, 500});
    GameObject& front = f.Box("front", {100, 100, 200, 200});
    GameObject& child = f.Box("child", {150, 150, 50, 50}, &back);  // drawn before front

    EXPECT_EQ(f.Top(50, 50), "back");
    EXPECT_EQ(f.Top(160, 160), "front");  // a later sibling covers the earlier one's child
    EXPECT_EQ(f.events->RaycastAll(InputFixture::Screen(160, 160)).size(), 3u);
    EXPECT_EQ(f.Top(600, 600), "");

    front.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(f.Top(160, 160), "child");

    auto& group = back.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;  // the whole subtree stops taking touches
    EXPECT_EQ(f.Top(160, 160), "");
    group.blocksRaycasts = true;
    group.alpha =
        0;  // invisible still takes touches, as a faded-out screen does until its flags change
    EXPECT_EQ(f.Top(160, 160), "child");

    auto& inner = child.AddComponent<CanvasGroup>();
    inner.blocksRaycasts = false;
    EXPECT_EQ(f.Top(160, 160), "back");
    group.blocksRaycasts = false;
    inner.blocksRaycasts = true;
    inner.ignoreParentGroups = true;  // a group that ignores its parents takes touches again
    EXPECT_EQ(f.Top(160, 160), "child");
    group.blocksRaycasts = true;

    // A mask clips hits of its subtree to its own rectangle.
    back.transform().sizeDelta = {160, 160};
    back.AddComponent<RectMask>();
    EXPECT_EQ(f.Top(155, 155), "child");
    EXPECT_EQ(f.Top(190, 190), "");

    child.SetActive(false);
    EXPECT_EQ(f.Top(155, 155), "back");
    back.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(f.Top(155, 155), "");
}

TEST(HitTesting, DiscImagesTakeTouchesOnlyInsideTheCircle) {
    InputFixture f;
    GameObject& disc = f.Box("disc", {0, 0, 200, 200});
    disc.GetComponent<Image>()->shape = Image::Shape::Circle;
    EXPECT_EQ(f.Top(100, 100), "disc");
    EXPECT_EQ(f.Top(10, 10), "");
    EXPECT_EQ(f.Top(100, 195), "disc");
}

TEST(PointerRouting, PressGoesUpTheChainAndClickNeedsTheSameObject) {
    InputFixture f;
    std::vector<std::string> log;
    GameObject& panel = f.Box("panel", {0, 0, 400, 400});
    panel.AddComponent<Log>().out = &log;
    GameObject& icon = f.Box("icon", {50, 50, 100, 100}, &panel);  // no handlers of its own
    GameObject& other = f.Box("other", {500, 0, 100, 100});
    other.AddComponent<Log>().out = &log;

    f.events->PointerDown(InputFixture::Screen(60, 60));
    EXPECT_EQ(f.events->RaycastTop(InputFixture::Screen(60, 60)), &icon);
    f.events->PointerUp(InputFixture::Screen(65, 65));
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));

    log.clear();
    f.events->PointerDown(InputFixture::Screen(60, 60));
    f.events->PointerUp(InputFixture::Screen(550, 50));  // released over another object
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up"}));

    // Drags start past the threshold, stay with their target, and end on release.
    log.clear();
    f.events->PointerDown(InputFixture::Screen(60, 60));
    f.events->PointerMove(InputFixture::Screen(64, 60));  // under the 10 px threshold
    f.events->PointerMove(InputFixture::Screen(90, 60));
    f.events->PointerMove(InputFixture::Screen(800, 60));  // off the panel: still its drag
    f.events->PointerUp(InputFixture::Screen(800, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:begin", "panel:drag",
                                             "panel:drag", "panel:up", "panel:end"}));

    // An object destroyed while pressed gets nothing more, and nothing crashes.
    log.clear();
    f.events->PointerDown(InputFixture::Screen(550, 50));
    GameObject::Destroy(&other);
    f.scene.Update();  // frees it
    f.events->PointerMove(InputFixture::Screen(560, 50));
    f.events->PointerUp(InputFixture::Screen(560, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"other:down"}));
}

TEST(PointerRouting, ButtonsClickOnlyWhenInteractableAndScrollDragsCancelThem) {
    InputFixture f;
    int clicks = 0;
    GameObject& view = f.Box("view", {0, 0, 400, 400});
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    GameObject& content = f.Box("content", {0, -400, 400, 800}, &view);
    scroll.content = &content.transform();
    GameObject& b = f.Box("button", {50, 250, 100, 100}, &content);
    auto& button = b.AddComponent<Button>();
    button.onClick.AddListener([&] { ++clicks; });

    f.events->PointerDown(InputFixture::Screen(100, 300));
    EXPECT_EQ(button.targetGraphic->tint, button.colors.pressedColor);
    f.events->PointerUp(InputFixture::Screen(100, 300));
    EXPECT_EQ(clicks, 1);

    auto& group = content.AddComponent<CanvasGroup>();
    group.interactable = false;
    f.events->PointerDown(InputFixture::Screen(100, 300));
    f.events->PointerUp(InputFixture::Screen(100, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Press());
    group.interactable = true;

    // Dragging the list from the button scrolls it and cancels the click.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);
    f.events->PointerDown(InputFixture::Screen(100, 300));
    // The drag begins where the threshold was passed; from there the content follows.
    f.events->PointerMove(InputFixture::Screen(100, 350));
    f.events->PointerMove(InputFixture::Screen(100, 450));  // finger up 100: content rises 100
    f.events->PointerUp(InputFixture::Screen(100, 450));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content.transform().WorldPosition().y, -400 + 100, 0.01f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4f);
    // Clamped: dragging far past the end stops at the bottom of the content.
    f.events->PointerDown(InputFixture::Screen(100, 300));
    f.events->PointerMove(InputFixture::Screen(100, 320));
    f.events->PointerMove(InputFixture::Screen(100, 3000));
    f.events->PointerUp(InputFixture::Screen(100, 3000));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content.transform().WorldPosition().y, -400, 0.01f);
    // The part of the button scrolled out of the mask cannot be hit.
    scroll.SetVerticalNormalizedPosition(0.5f);  // content up by 200: button at 450..550
    EXPECT_EQ(f.Top(100, 420), "");
    EXPECT_EQ(f.Top(100, 380), "content");
}

TEST(PointerRouting, TogglesAndSlidersFollowThePointer) {
    InputFixture f;
    GameObject& t = f.Box("toggle", {0, 0, 100, 100});
    GameObject& mark = f.Box("mark", {10, 10, 80, 80}, &t);
    mark.GetComponent<Image>()->raycastTarget = false;
    auto& toggle = t.AddComponent<Toggle>();
    toggle.graphic = mark.GetComponent<Image>();
    std::vector<bool> values;
    toggle.onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    toggle.SetIsOnWithoutNotify(true);
    f.events->PointerDown(InputFixture::Screen(50, 50));
    f.events->PointerUp(InputFixture::Screen(50, 50));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.GetComponent<Image>()->enabled());
    EXPECT_EQ(values, std::vector<bool>{false});

    GameObject& s = f.Box("slider", {200, 0, 400, 40});
    GameObject& area = f.Box("area", {210, 0, 380, 40}, &s);
    area.GetComponent<Image>()->raycastTarget = false;
    GameObject& handle = f.Box("handle", {0, 0, 20, 40}, &area);
    auto& slider = s.AddComponent<Slider>();
    slider.handleRect = &handle.transform();
    slider.minValue = 0;
    slider.maxValue = 10;
    float last = -1;
    slider.onValueChanged.AddListener([&](float v) { last = v; });
    f.events->PointerDown(InputFixture::Screen(210 + 95, 20));  // a quarter along the track
    EXPECT_NEAR(slider.value(), 2.5f, 1e-3f);
    f.events->PointerMove(InputFixture::Screen(900, 20));  // beyond the end
    f.events->PointerUp(InputFixture::Screen(900, 20));
    EXPECT_NEAR(last, 10, 1e-4f);
    EXPECT_NEAR(handle.transform().anchorMin.x, 1, 1e-4f);
}

TEST(PointerRouting, BackKeyRaisesItsEventAndStaysDownForOneFrame) {
    InputFixture f;
    int presses = 0;
    f.events->onBackPressed.AddListener([&] { ++presses; });
    f.events->BackPressed();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(f.events->GetBackKeyDown());
    f.scene.clock().AdvanceFixed();
    f.scene.Update();
    EXPECT_FALSE(f.events->GetBackKeyDown());
    EXPECT_EQ(EventSystem::Instance(), f.events);
}

TEST(PointerRouting, AButtonMadeWhereAClosedOneWasNeverGetsItsClick) {
    InputFixture f;
    // The press lands on A; A closes and B is built in the same spot (often at A's address).
    GameObject* a = &f.Box("A", {100, 100, 300, 200});
    int aClicks = 0, bClicks = 0;
    a->AddComponent<Button>().onClick.AddListener([&] { ++aClicks; });
    f.events->PointerDown(InputFixture::Screen(200, 200));
    GameObject::Destroy(a);
    f.scene.clock().AdvanceFixed();
    f.scene.Update();  // A is freed
    GameObject& b = f.Box("B", {100, 100, 300, 200});
    b.AddComponent<Button>().onClick.AddListener([&] { ++bClicks; });
    f.events->PointerUp(InputFixture::Screen(200, 200));
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
}

}  // namespace
}  // namespace brenvik
