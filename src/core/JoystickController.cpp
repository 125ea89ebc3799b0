/*
 * Turns the on-screen joystick and the first touch into the player's walking direction and click.
 * The widget is looked up once, on waking; until one is found the direction is zero and a reset
 * does nothing.
 */
#include "core/JoystickController.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Vector3;

void JoystickController::Awake() {
    if (!joystick) joystick = GetComponentInChildren<engine::Joystick>(true);
}

Vector3 JoystickController::GetDirection() const {
    engine::Joystick* j = joystick.get();
    if (!j) return Vector3::zero;
    return Vector3(j->Horizontal(), 0.0f, j->Vertical()).normalized();
}

// Looks at touch 0 alone, so a second finger put down while the first is held is not a click.
bool JoystickController::IsClickButtonPressed() const {
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

void JoystickController::Reset() {
    if (engine::Joystick* j = joystick.get()) j->ResetInput();
}

FORECOURT_TYPE(JoystickController, engine::Behaviour) { t.Field("joystick", &JoystickController::joystick); }

}  // namespace game
