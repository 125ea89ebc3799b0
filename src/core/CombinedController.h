#pragma once
#include "core/IInputController.h"
#include "core/JoystickController.h"
#include "core/KeyboardController.h"
#include "platform/core/Behaviour.h"

namespace game {

// The on-screen joystick with the keyboard beside it, for the desktop: a deflected joystick
// steers, otherwise the keys do. Either one's click counts. Answers as the joystick, which
// stays the controller of record; ControllerManager makes it when both are listed.
class CombinedController : public engine::Behaviour, public IInputController {
public:
    engine::Ref<JoystickController> joystick;
    engine::Ref<KeyboardController> keyboard;

    engine::Vector3 GetDirection() const override;
    EControllerType Type() const override { return EControllerType::Joystick; }
    bool IsClickButtonPressed() const override;
    void Reset() override;
};

}  // namespace game
