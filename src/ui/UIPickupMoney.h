#pragma once
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace game {

// A money icon flying to the cash display; it returns to the announcements' pool on arrival.
class UIPickupMoney : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rect;
    static constexpr float kStep = 15.0f;  // anchored units per frame

    void Update() override;
};

}  // namespace game
