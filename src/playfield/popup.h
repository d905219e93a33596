#pragma once
// Popup: the base of every modal card that opens over the screens (level complete, coin
// rewards, settings, notices). The popup manager finds popups by id and keeps the list of open
// ones; a popup opens with an input array and reports its closing once, through the callback
// it was opened with: (cancelled, output array), a chosen action being one std::string.
//
// The object holding the Popup is the full-screen root (a backdrop that takes the touches
// behind the card); animContainer is the card that the zoom scales. Showing activates the
// root and fades it in; hiding fades it out and deactivates it when the fade ends.
//
// Closing order: the popup stops showing, its hide animation starts, OnHiding runs (the
// manager drops it from the open list), and only then the callback is called, so a callback
// may open the next popup, or this one again, safely.
#include <string>

#include "core/game_views.h"
#include "platform/animation_curve.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace brenvik {

class CanvasGroup;
class RectTransform;

class Popup : public Component {
  public:
    enum class AnimType { Fade = 0, Zoom = 1 };

    // The id the popup is registered under (for log lines and the driver).
    std::string popupId;
    bool canAndroidBackClosePopup = true;
    float animDuration = 0.25f;
    AnimType animType = AnimType::Zoom;
    // Scale curve of the zoom (time and value 0..1); a slight overshoot by default.
    AnimationCurve animCurve = DefaultZoomCurve();
    RectTransform* animContainer = nullptr;
    bool isShowing = false;
    PopupClosed callback;
    // Raised by the base OnHiding; the popup manager listens.
    Event<Popup&> onHiding;

    bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }

    // Once, when the popup manager starts.
    virtual void Initialize() {}
    void Show() { Show({}, {}); }
    // Stores the callback; when already showing, that is all. Otherwise activates the popup,
    // plays the show animation and calls OnShowing(inData).
    void Show(PopupValues inData, PopupClosed popupClosed);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    // Does nothing when not showing. Otherwise see the closing order above.
    void Hide(bool cancelled, PopupValues outData);
    void HideWithAction(const std::string& action) { Hide(false, PopupValues{action}); }

    static AnimationCurve DefaultZoomCurve();

  protected:
    virtual void OnShowing(const PopupValues& /*inData*/) {}
    // The base raises onHiding; overrides call it first.
    virtual void OnHiding() { onHiding.Invoke(*this); }

  private:
    CanvasGroup& Fader();
};

// Reads value i of a popup array as T; fallback when it is missing or of another type.
template <class T>
T PopupValue(const PopupValues& values, size_t i, T fallback = T{}) {
    if (i >= values.size()) return fallback;
    if (const T* p = std::any_cast<T>(&values[i])) return *p;
    return fallback;
}

}  // namespace brenvik
