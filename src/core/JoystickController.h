#pragma once
#include "core/IInputController.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Joystick.h"

namespace game {

// The on-screen joystick as the player's controller. Any deflection walks at full speed.
class JoystickController : public engine::Behaviour, public IInputController {
public:
    engine::Ref<engine::Joystick> joystick;  // the widget; found on this object or below when unset

    void Awake() override;
    engine::Vector3 GetDirection() const override;
    EControllerType Type() const override { return EControllerType::Joystick; }
    bool IsClickButtonPressed() const override;
    void Reset() override;
};

}  // namespace game
