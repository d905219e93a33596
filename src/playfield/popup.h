#pragma once
// Popup: the base of every modal card that opens over the screens (level complete, coin
// rewards, settings, notices). The popup manager finds popups by id and keeps the list of open
// ones. A popup is a PopupOf<Payload, Answer>: it opens with its payload and reports its
// closing once, through the callback it was opened with, with its answer or as cancelled
// (see core/popups.h).
//
// The object holding the Popup is the full-screen root (a backdrop that takes the touches
// behind the card); animContainer is the card that the zoom scales. Showing activates the
// root and fades it in; hiding fades it out and deactivates it when the fade ends.
//
// Closing order: the popup stops showing, its hide animation starts, OnHiding runs (the
// manager drops it from the open list), and only then the callback is called, so a callback
// may open the next popup, or this one again, safely.
#include <any>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/popups.h"
#include "platform/animation_curve.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/log.h"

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
    // Raised by the base OnHiding; the popup manager listens.
    Event<Popup&> onHiding;

    bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }

    // Once, when the popup manager starts.
    virtual void Initialize() {}
    // Whether a request's payload (of this type) is this popup's.
    virtual bool Takes(const std::type_info& payload) const = 0;
    // Opens with the request's payload and callback; false (and nothing happens) when the
    // payload is not this popup's. Already showing: only the callback is replaced.
    virtual bool Open(const PopupRequest& request) = 0;
    // Opens with a payload built from whole numbers (the driver's popup command).
    virtual void OpenWithNumbers(const std::vector<int>& numbers) = 0;
    // Closes as the back key does: cancelled. Nothing when not showing.
    void Cancel() { Finish(nullptr); }

    static AnimationCurve DefaultZoomCurve();

  protected:
    // Stores the callback; when already showing, that is all (false). Otherwise activates the
    // popup and plays the show animation (true); the caller then fills the card.
    bool BeginShowing(std::function<void(const std::any*)> closed);
    // Does nothing when not showing. Otherwise see the closing order above; answer is null
    // for a cancel.
    void Finish(const std::any* answer);
    // The base raises onHiding; overrides call it first.
    virtual void OnHiding() { onHiding.Invoke(*this); }

  private:
    CanvasGroup& Fader();
    std::function<void(const std::any*)> callback_;
};

// A popup that opens with a Payload and answers an Answer.
template <class Payload, class Answer>
class PopupOf : public Popup {
  public:
    using Key = PopupKey<Payload, Answer>;

    void Show(Payload payload = {}, PopupAnswered<Answer> answered = {}) {
        std::function<void(const std::any*)> closed;
        if (answered)
            closed = [answered = std::move(answered)](const std::any* a) { answered(PopupRequest::Typed<Answer>(a)); };
        OpenChecked(payload, std::move(closed));
    }
    bool Takes(const std::type_info& payload) const override { return payload == typeid(Payload); }
    bool Open(const PopupRequest& request) override {
        const Payload* payload = std::any_cast<Payload>(&request.payload);
        if (!payload) {
            Log::Error("popup \"" + popupId + "\" was asked to open with data of another kind");
            return false;
        }
        OpenChecked(*payload, request.closed);
        return true;
    }
    void OpenWithNumbers(const std::vector<int>& numbers) override {
        Payload payload{};
        PayloadFromNumbers(numbers, payload);
        OpenChecked(payload, {});
    }
    // Closes with an answer (not cancelled).
    void Close(Answer answer) {
        const std::any boxed(std::move(answer));
        Finish(&boxed);
    }

  protected:
    virtual void OnShowing(const Payload& /*payload*/) {}

  private:
    void OpenChecked(const Payload& payload, std::function<void(const std::any*)> closed) {
        if (BeginShowing(std::move(closed))) OnShowing(payload);
    }
};

}  // namespace brenvik
