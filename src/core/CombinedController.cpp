/*
 * Merges the two inputs without keeping any state of its own, and works with either one missing.
 */
#include "core/CombinedController.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Vector3;

Vector3 CombinedController::GetDirection() const {
    const Vector3 stick = joystick ? joystick->GetDirection() : Vector3::zero;
    // Only a stick at exactly zero hands over to the keys; any deflection wins outright, and the
    // two directions are not added together.
    if (stick != Vector3::zero || !keyboard) return stick;
    return keyboard->GetDirection();
}

bool CombinedController::IsClickButtonPressed() const {
    return (joystick && joystick->IsClickButtonPressed()) || (keyboard && keyboard->IsClickButtonPressed());
}

void CombinedController::Reset() {
    if (joystick) joystick->Reset();
    if (keyboard) keyboard->Reset();
}

FORECOURT_TYPE(CombinedController, engine::Behaviour) {
    t.Field("joystick", &CombinedController::joystick);
    t.Field("keyboard", &CombinedController::keyboard);
}

}  // namespace game
