#pragma once
#include "platform/math/Vector2.h"
#include "platform/reflect/Enum.h"

namespace engine {

FORECOURT_ENUM(TouchPhase, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4)

// One finger on the screen as seen by this frame. Positions are screen pixels, origin at
// the bottom-left corner, y up.
struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Stationary;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    Vector2 rawPosition;    // where the finger came down
};

}  // namespace engine
