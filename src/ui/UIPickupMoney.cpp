/*
 * Moves the icon a fixed distance per Update and hands it back to the pool in the Update after it
 * lands.
 */
#include "ui/UIPickupMoney.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/UIAnnouncements.h"

namespace game {

void UIPickupMoney::Update() {
    UIAnnouncements* a = UIAnnouncements::singleton.get();
    if (!rect || !a || !a->moneyParent) return;
    const engine::Vector2 goal = a->moneyParent->anchoredPosition;
    const engine::Vector2 d = goal - rect->anchoredPosition;
    const float dist = d.magnitude();
    if (dist <= 0.0f) {
        a->ReturnToPool(this);
        return;
    }
    // From 40 units away the steps are 15, 15 and a snap over the last 10.
    rect->anchoredPosition = dist <= kStep ? goal : rect->anchoredPosition + d * (kStep / dist);
}

FORECOURT_TYPE(UIPickupMoney, engine::Behaviour) { t.Field("rect", &UIPickupMoney::rect); }

}  // namespace game
