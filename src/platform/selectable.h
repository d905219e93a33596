#pragma once
// Base of the interactive widgets (Button, Toggle, Slider): the interactable switch and the
// colour tint of a target graphic that follows the pointer (normal, highlighted while the
// pointer is over it, pressed, disabled). The tint multiplies the graphic's colour at draw
// time (Graphic::tint), so code may still set the graphic's colour freely.
#include "platform/canvas_group.h"
#include "platform/geometry.h"
#include "platform/input.h"

namespace brenvik {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    bool interactable = true;
    // Tinted graphic; the object's own Graphic when left empty at Awake.
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;
    // Off: no tint changes at all.
    bool tintTransition = true;

    // interactable, enabled, and no CanvasGroup on the chain turns interaction off.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;  // keeps the tint in step with interactable changes
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

  protected:
    void UpdateTint();

  private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace brenvik
