#pragma once
#include "platform/reflect/Enum.h"

namespace engine {

FORECOURT_ENUM(EEase, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
               InOutCubic, OutBack)

class Ease {
public:
    // Progress 0..1 -> eased progress; 0 and 1 map to themselves (OutBack overshoots between).
    static float Evaluate(EEase ease, float t);
};

}  // namespace engine
