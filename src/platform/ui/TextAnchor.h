#pragma once
#include "platform/reflect/Enum.h"

namespace engine {

// Where text sits in its box (UI text) or around its origin (3D text).
FORECOURT_ENUM(TextAnchor,
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8)

}  // namespace engine
