/*
 * Floats a "+amount" text upwards and can put it back at its start for reuse.
 */
#include "ui/UISlotAnnounce.h"

#include "core/Utils.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/PlayerView.h"

namespace game {

void UISlotAnnounce::OnEnable() {
    // The origin is taken once, on the first enable with a rect; a later enable would otherwise
    // record a place already drifted to.
    if (hasOrigin_ || !rect) return;
    originPosition = rect->anchoredPosition;
    hasOrigin_ = true;
}

void UISlotAnnounce::Restart() {
    if (rect) rect->anchoredPosition = originPosition;
}

void UISlotAnnounce::Update() {
    if (textMessage) {
        if (engine::Transform* parent = textMessage->transform().parent())
            parent->gameObject().SetActive(!PlayerView::IsTraveling());
        textMessage->text = "+" + Utils::AbbreviateNumber(static_cast<float>(amount));
    }
    // Counted per Update, not per second: 60 updates lift it 90 units.
    if (rect) rect->anchoredPosition.y += 1.5f;
}

FORECOURT_TYPE(UISlotAnnounce, engine::Behaviour) {
    t.Field("rect", &UISlotAnnounce::rect);
    t.Field("textMessage", &UISlotAnnounce::textMessage);
    t.Field("amount", &UISlotAnnounce::amount);
}

}  // namespace game
