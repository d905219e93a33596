/*
 * Turns raw pointer, wheel and key input into calls on the handlers that components implement.
 * Each pointer event refreshes that pointer's stored state with a new hit test; presses, moves and
 * releases then update the hovered chain, and the targets chosen at the press steer the drag,
 * release and click that follow. Handlers run in the middle of these steps and may change the
 * scene, so state is written before they are called and targets are checked again afterwards.
 * Destroyed objects are removed from the stored state through a scene listener. Keys go to
 * registered handlers, with escape falling back to the back key.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_group.h"
#include "platform/graphic.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/ui_walk.h"

namespace brenvik {

namespace {

// The first object from start upwards with an active handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    // A null start, as after a press on empty space, yields nullptr. The handler interfaces are
    // not bases of the component type, so dynamic_cast has to cross over to them.
    for (GameObject* o = start; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls fn on every active handler of kind I on obj. Returns whether there was one.
template <class I, class Fn>
bool Execute(GameObject* obj, Fn fn) {
    if (!obj) return false;
    // The list is copied first because a handler may add components to obj while the loop runs.
    // Activity is checked right before each call, so a component disabled by an earlier handler is
    // skipped.
    std::vector<Component*> comps;
    for (auto& c : obj->components()) comps.push_back(c.get());
    bool any = false;
    for (Component* c : comps) {
        auto* h = dynamic_cast<I*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        any = true;
        fn(*h);
    }
    return any;
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPx) const {
    const Vector2 canvas = mapping_.ScreenToCanvas(screenPx);
    std::vector<Graphic*> hits;  // in draw order
    WalkUi(gameObject().scene().roots(), mapping_, [&](GameObject& obj, const UiNodeState& state) {
        const std::optional<PixelRect>& clip = state.clip;
        // The clip is in screen pixels, so it is tested against screenPx and not the canvas point.
        // Its right and bottom edges are exclusive: x 10 with width 20 accepts 10 up to just under
        // 30.
        bool insideClip = !clip || (screenPx.x >= static_cast<float>(clip->x) &&
                                    screenPx.x < static_cast<float>(clip->x + clip->width) &&
                                    screenPx.y >= static_cast<float>(clip->y) &&
                                    screenPx.y < static_cast<float>(clip->y + clip->height));
        // A determinant near zero means the object is scaled flat, and its matrix could not be
        // inverted on the next line.
        if (!state.blocksRaycasts || !insideClip || std::fabs(state.world.Determinant()) <= 1e-12f) return;
        const Vector2 local = state.world.Inverse().Apply(canvas);
        const Rect& rect = state.rect;
        for (auto& c : obj.components()) {
            Graphic* g = c->AsGraphic();
            if (!g || !g->enabled() || g->destroyed() || !g->raycastTarget) continue;
            if (rect.Contains(local) && g->RaycastLocal(local)) hits.push_back(g);
        }
    }, UiSkip::NoTouches);
    // The walk visits in draw order and what is drawn last lies on top, so reversing puts the
    // topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPx) const {
    auto hits = RaycastAll(screenPx);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::OnAwake() {
    // The listener captures this, so its id is kept and OnDestroyed removes it before the event
    // system is gone.
    destroyListener_ = scene().onObjectDestroyed.AddListener([this](GameObject* obj) { Forget(obj); });
}

void EventSystem::OnDestroyed() { scene().onObjectDestroyed.RemoveListener(destroyListener_); }

void EventSystem::Forget(GameObject* obj) {
    for (PointerState& s : pointers_) {
        PointerEventData& d = s.data;
        // Nulling these fields is also how PointerMove and PointerUp notice, between two handler
        // calls, that their target has gone. An object erased from hovered gets no later exit
        // event.
        for (GameObject** held : {&d.pointerPress, &d.rawPointerPress, &d.pointerDrag, &d.pointerEnter,
                                  &d.pointerCurrentRaycast})
            if (*held == obj) *held = nullptr;
        std::erase(s.hovered, obj);
    }
}

EventSystem::PointerState& EventSystem::State(int pointerId) {
    for (auto& s : pointers_)
        if (s.id == pointerId) return s;
    // A pointer seen for the first time gets a new entry. Adding at the end of a deque leaves
    // references to existing entries valid, which callers rely on while handlers run.
    pointers_.push_back({});
    pointers_.back().id = pointerId;
    pointers_.back().data.pointerId = pointerId;
    return pointers_.back();
}

bool EventSystem::IsPointerDown(int pointerId) const {
    for (auto& s : pointers_)
        if (s.id == pointerId) return s.down;
    return false;
}

void EventSystem::Fill(PointerState& s, Vector2 screenPx) {
    PointerEventData& d = s.data;
    // delta needs the previous position, so it is computed before position is overwritten.
    d.delta = screenPx - d.position;
    d.position = screenPx;
    d.canvasPosition = mapping_.ScreenToCanvas(screenPx);
    d.mapping = mapping_;
    // Cleared here so a wheel step is visible only during its own Scroll call.
    d.scrollDelta = {};
    d.pointerCurrentRaycast = RaycastTop(screenPx);
}

void EventSystem::UpdateHover(PointerState& s, GameObject* target) {
    std::vector<GameObject*> chain;
    for (GameObject* o = target; o; o = o->parent()) chain.push_back(o);
    auto has = [](const std::vector<GameObject*>& v, GameObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    std::vector<GameObject*> old = s.hovered;
    // The new chain is stored before any handler runs, so a handler that causes another pointer
    // event starts from the current state. Objects in both chains get nothing: moving from one
    // button to its sibling exits the first and enters the second, but their shared parent hears
    // neither.
    s.hovered = chain;
    s.data.pointerEnter = target;
    for (GameObject* o : old)
        if (!has(chain, o))
            Execute<IPointerExitHandler>(o,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    // Enter events run from the root down, the reverse of the exits above.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!has(old, *it))
            Execute<IPointerEnterHandler>(
                *it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::PointerDown(Vector2 screenPx, int pointerId) {
    if (State(pointerId).down) PointerUp(screenPx, pointerId);  // a lost release
    PointerState& s = State(pointerId);
    Fill(s, screenPx);
    PointerEventData& d = s.data;
    GameObject* hit = d.pointerCurrentRaycast;
    UpdateHover(s, hit);
    s.down = true;
    // The jump from the pointer's last known position to the press is not movement of this press.
    d.delta = {};
    d.pressPosition = screenPx;
    d.rawPointerPress = hit;
    d.eligibleForClick = true;
    d.dragging = false;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object with only a click handler is still recorded as pressed, so the release can click
    // it, though it gets no down event.
    d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::PointerMove(Vector2 screenPx, int pointerId) {
    PointerState& s = State(pointerId);
    Fill(s, screenPx);
    PointerEventData& d = s.data;
    UpdateHover(s, d.pointerCurrentRaycast);
    if (!s.down || !d.pointerDrag) return;
    // The distance is measured straight from the press point: with a threshold of 10, an offset of
    // (6,8) just starts the drag. Once begun, the drag continues even if the pointer comes back,
    // and the starting move also sends OnDrag below.
    if (!d.dragging && Vector2::Distance(screenPx, d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // Checked again because OnBeginDrag may have led to the target being forgotten.
    if (!d.dragging || !d.pointerDrag) return;
    if (d.pointerPress != d.pointerDrag) {
        // Dragging something else (a scroll view under a button) cancels the press.
        GameObject* press = d.pointerPress;
        // The press is cleared before its up handler runs, so that handler sees a press that is
        // already cancelled. Later moves of this drag pass here with a null press, which Execute
        // ignores.
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(Vector2 screenPx, int pointerId) {
    PointerState& s = State(pointerId);
    Fill(s, screenPx);
    PointerEventData& d = s.data;
    // A release without a press, such as one that began elsewhere, only refreshes the hover.
    if (!s.down) {
        UpdateHover(s, d.pointerCurrentRaycast);
        return;
    }
    s.down = false;
    GameObject* press = d.pointerPress;
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up after the up handlers, so one that disables the click handler also prevents the
    // click. An object that is both pressed and dragged stays eligible and is clicked if released
    // over itself.
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast);
    // d.pointerPress is cleared if the up handler destroyed the pressed object.
    if (press && press == clickHandler && d.eligibleForClick && d.pointerPress == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the up, click and end drag handlers, which can still read these fields
    // from the event.
    d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    // A mouse keeps hovering; a lifted finger leaves everything.
    UpdateHover(s, pointerId == 0 ? d.pointerCurrentRaycast : nullptr);
}

void EventSystem::Scroll(Vector2 screenPx, Vector2 wheelDelta) {
    PointerState& s = State(0);
    Fill(s, screenPx);
    // Must follow Fill, which resets scrollDelta. Wheel input shares pointer 0 with the mouse, so
    // it also moves that pointer's stored position.
    s.data.scrollDelta = wheelDelta;
    GameObject* target = FindHandler<IScrollHandler>(s.data.pointerCurrentRaycast);
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(s.data); });
}

void EventSystem::BackPressed() {
    // Set before the event is raised, so listeners already see GetBackKeyDown() return true.
    backDown_ = true;
    onBackPressed.Invoke();
}

ListenerId EventSystem::AddKeyHandler(KeyHandler handler) {
    // New handlers go at the end, which lets KeyPressed ask the newest first by walking backwards.
    keyHandlers_.emplace_back(nextKeyHandler_, std::move(handler));
    return nextKeyHandler_++;
}

void EventSystem::RemoveKeyHandler(ListenerId id) {
    std::erase_if(keyHandlers_, [id](const auto& h) { return h.first == id; });
}

bool EventSystem::KeyPressed(const std::string& key) {
    // A copy: a handler may add or remove handlers.
    std::vector<std::pair<ListenerId, KeyHandler>> handlers = keyHandlers_;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if (it->second(key)) return true;
    if (key != "escape") return false;
    BackPressed();
    return true;
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPx,
                                                          const ScreenMapping& mapping) {
    // WorldMatrix maps local space to the canvas, so the screen point is first converted to canvas
    // space and then taken through the inverse.
    Affine2D m = rect.WorldMatrix();
    if (std::fabs(m.Determinant()) < 1e-12f) return std::nullopt;
    return m.Inverse().Apply(mapping.ScreenToCanvas(screenPx));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPx,
                                  const ScreenMapping& mapping) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screenPx, mapping);
    // A rectangle that cannot be inverted contains no point. Clipping and objects drawn on top are
    // not considered here, unlike in RaycastAll.
    return local && rect.rect().Contains(*local);
}

}  // namespace brenvik
