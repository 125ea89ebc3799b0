#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"

namespace game {

// A door that swings toward its open pose while wanted open and back to where it started
// otherwise, at a fixed turn rate.
class Door : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> openLocation;  // its rotation is the open pose
    bool isOpened = false;
    engine::Quaternion startingRotation = engine::Quaternion::identity;

    static constexpr float degreesPerSecond = 110.0f;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
