#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// One "+amount" pop-up, drifting upwards while it lives.
class UISlotAnnounce : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Text> textMessage;
    int amount = 0;
    engine::Vector2 originPosition;

    void OnEnable() override;
    void Update() override;
    // Back to where it first appeared.
    void Restart();

private:
    bool hasOrigin_ = false;
};

}  // namespace game
