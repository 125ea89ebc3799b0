#pragma once
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"

namespace game {

FORECOURT_ENUM(EControllerType, Keyboard = 0, Joystick = 1)

// How the player steers: a walking direction in world axes (y = 0), a click that is true only
// in the frame a new press begins, and a reset that forgets the current input.
class IInputController {
public:
    virtual ~IInputController() = default;
    virtual engine::Vector3 GetDirection() const = 0;
    virtual EControllerType Type() const = 0;
    virtual bool IsClickButtonPressed() const = 0;
    virtual void Reset() = 0;
};

}  // namespace game
