#include "playfield/play_buttons.h"

#include "platform/button.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik {
IconButton MakeIconButton(GameObject& parent, const std::string& name, VectorIcon::Kind kind,
                          Color color, bool withPrice) {
    IconButton out;
    out.button = &Ui::MakeButton(parent, name, "", {0, 0}, {0, 0}, {136, 136}, color, 36);
    GameObject& obj = out.button->gameObject();
    out.background = obj.GetComponent<Image>();
    GameObject& iconObj = Ui::MakeRect(obj, "Icon", {0.5f, 0.5f}, {0, withPrice ? 10.0f : 0.0f},
                                       withPrice ? Vector2{84, 84} : Vector2{96, 96});
    out.icon = &iconObj.AddComponent<VectorIcon>();
    out.icon->kind = kind;
    out.icon->color = Color::White();
    if (withPrice) {
        GameObject& tag = Ui::MakeRect(obj, "Price", {0.5f, 0}, {0, -6}, {110, 46});
        Ui::MakePanel(tag, kTheme.gold, 23);
        out.price = &Ui::MakeText(tag, "Text", "", 30, kTheme.button.priceText);
    }
    return out;
}

void HintButtonLook::Update() {
    const bool reveal = !canReveal || canReveal();
    const bool disabled = !reveal || (affordable && !affordable());
    const bool active = isActive && isActive();
    if (applied_ && disabled == disabled_ && active == active_) return;
    applied_ = true;
    disabled_ = disabled;
    active_ = active;
    if (parts.button) parts.button->interactable = reveal || active;
    if (parts.background) parts.background->color = active ? kTheme.button.active : disabled ? kTheme.button.disabled : idle;
    if (parts.icon) parts.icon->color = Color::White().WithAlpha(disabled && !active ? 0.5f : 1.0f);
    if (GameObject* tag = parts.price ? parts.price->gameObject().parent() : nullptr)
        if (auto* image = tag->GetComponent<Image>()) image->color = disabled ? kTheme.button.disabledTag : kTheme.gold;
}

}  // namespace brenvik
