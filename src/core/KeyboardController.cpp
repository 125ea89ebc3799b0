/*
 * Answers the controller queries by reading the keys and the mouse afresh on each call.
 */
#include "core/KeyboardController.h"

#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

Vector3 KeyboardController::GetDirection() const {
    // Up and down are summed, so W with S cancels to zero, while A with D walks left. The sum is
    // not normalized: W with D gives (1, 0, 1), about 1.41 long.
    Vector3 d = Vector3::zero;
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) d = d + Vector3(0, 0, 1);
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) d = d + Vector3(0, 0, -1);
    // Left wins over right.
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) d = d + Vector3(-1, 0, 0);
    else if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) d = d + Vector3(1, 0, 0);
    return d;
}

bool KeyboardController::IsClickButtonPressed() const { return Input::GetMouseButtonDown(0); }

FORECOURT_TYPE(KeyboardController, engine::Behaviour) {}

}  // namespace game
