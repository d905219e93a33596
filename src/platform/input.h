#pragma once
// Pointer input: event interfaces that components implement, and the EventSystem that turns
// raw pointer positions into those events.
//
// Routing follows the component engine our content was written for. A press goes to the
// topmost raycast target under the pointer (reverse draw order: active, enabled Graphics with
// raycastTarget whose rectangle holds the point, not clipped away by a RectMask, and not under
// a CanvasGroup with blocksRaycasts off). From that object up the parent chain, the first
// object with an IPointerDownHandler gets OnPointerDown (all its enabled handlers); without
// one, the first with an IPointerClickHandler becomes the pressed object. The first
// IDragHandler up the chain is the drag target: once the pointer has moved dragThreshold
// pixels it gets OnBeginDrag, then OnDrag on every move, and OnEndDrag on release. When the
// drag target is not the pressed object, the drag cancels the press (the pressed object gets
// OnPointerUp and no click). On release the pressed object gets OnPointerUp, then
// OnPointerClick if the click handler under the pointer is that same object. Enter/exit go
// to the objects the pointer moves onto and off (each object of the hovered chain).
//
// Handlers run synchronously inside PointerDown/Move/Up, which the engine calls before the
// scene's Update. A handler may destroy objects (destroy is deferred) or disable components.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/screen_mapping.h"
#include "platform/singleton_component.h"

namespace brenvik {

class Graphic;
class RectTransform;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;        // screen pixels, origin top-left, y down
    Vector2 canvasPosition;  // the same point on the canvas (y up)
    Vector2 delta;           // screen pixels moved since the previous event of this pointer
    Vector2 pressPosition;   // screen position of the press
    GameObject* pointerPress = nullptr;           // object that took the press (see above)
    GameObject* rawPointerPress = nullptr;        // topmost target hit at the press
    GameObject* pointerDrag = nullptr;            // drag target of this press
    GameObject* pointerEnter = nullptr;           // topmost target the pointer is over
    GameObject* pointerCurrentRaycast = nullptr;  // topmost target under the pointer now
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 scrollDelta;    // scroll events: wheel steps (y positive = away from the user)
    ScreenMapping mapping;  // for conversions inside handlers
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Hit testing and event routing for one scene; add one to an object of the scene and reach it
// as EventSystem::Instance(). Holds no pointer to objects across frames without checking that
// they still exist.
class EventSystem : public SingletonComponent<EventSystem> {
  public:
    // Pixels the pointer must move after a press before a drag begins.
    float dragThreshold = 10;

    // The screen the pointer positions refer to; set by the engine when the window changes.
    void SetScreenMapping(const ScreenMapping& mapping) { mapping_ = mapping; }
    const ScreenMapping& screenMapping() const { return mapping_; }

    // Raw pointer input in screen pixels (mouse: pointer 0; touches: their finger id).
    void PointerDown(Vector2 screenPx, int pointerId = 0);
    void PointerMove(Vector2 screenPx, int pointerId = 0);
    void PointerUp(Vector2 screenPx, int pointerId = 0);
    // A wheel turn over the point, sent to the first IScrollHandler up from the hit.
    void Scroll(Vector2 screenPx, Vector2 wheelDelta);
    // Whether pointerId is currently pressed.
    bool IsPointerDown(int pointerId = 0) const;

    // The raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPx) const;
    // The topmost target's object, or nullptr.
    GameObject* RaycastTop(Vector2 screenPx) const;

    // The device back key (Escape, Android back): raises onBackPressed now and makes
    // GetBackKeyDown() true until this frame's LateUpdate.
    void BackPressed();
    bool GetBackKeyDown() const { return backDown_; }
    Event<> onBackPressed;

    // A key of keyboard play: "a" .. "z", "backspace", "enter", "escape" or "space". Handlers
    // are asked newest first until one takes the key; an "escape" nobody takes is the back
    // key. Returns whether a handler (or the back key) took it.
    using KeyHandler = std::function<bool(const std::string& key)>;
    ListenerId AddKeyHandler(KeyHandler handler);
    void RemoveKeyHandler(ListenerId id);
    bool KeyPressed(const std::string& key);

    void LateUpdate() override { backDown_ = false; }

protected:
    void OnAwake() override;
    void OnDestroyed() override;

  private:
    struct PointerState {
        int id = 0;
        bool down = false;
        PointerEventData data;
        std::vector<GameObject*> hovered;  // the hovered chain, bottom object first
    };
    PointerState& State(int pointerId);
    void Fill(PointerState& s, Vector2 screenPx);
    void UpdateHover(PointerState& s, GameObject* target);
    // Drops every reference to obj as it is destroyed, before its memory can be reused.
    void Forget(GameObject* obj);

    ScreenMapping mapping_;
    std::deque<PointerState> pointers_;  // stable references while handlers run
    bool backDown_ = false;
    ListenerId destroyListener_ = 0;
    std::vector<std::pair<ListenerId, KeyHandler>> keyHandlers_;
    ListenerId nextKeyHandler_ = 1;
};

// The local point (in rect's own space, the space of rect.rect()) under a screen pixel, or
// nullopt when rect's transform cannot be inverted (zero scale).
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                          Vector2 screenPx,
                                                          const ScreenMapping& mapping);
// Whether the screen pixel falls inside rect.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPx,
                                  const ScreenMapping& mapping);
// A canvas point (e.g. RectTransform::WorldPosition()) in screen pixels.
inline Vector2 WorldToScreenPoint(Vector2 canvasPoint, const ScreenMapping& mapping) {
    return mapping.CanvasToScreen(canvasPoint);
}

}  // namespace brenvik
