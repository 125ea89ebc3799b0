/*
 * Declares the keyboard and mouse form of the player's controller, which keeps no input state and
 * so has nothing to reset.
 */
#pragma once
#include "core/IInputController.h"
#include "platform/core/Behaviour.h"

namespace game {

// WASD / arrow keys; for desktop testing.
class KeyboardController : public engine::Behaviour, public IInputController {
public:
    engine::Vector3 GetDirection() const override;
    EControllerType Type() const override { return EControllerType::Keyboard; }
    bool IsClickButtonPressed() const override;
    void Reset() override {}
};

}  // namespace game
