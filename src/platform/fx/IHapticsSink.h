#pragma once
#include "platform/reflect/Enum.h"

namespace engine {

FORECOURT_ENUM(HapticType, Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure)

// Where haptic requests go: a front end maps them to gamepad rumble or a phone's motor.
class IHapticsSink {
public:
    virtual ~IHapticsSink() = default;
    virtual void Play(HapticType type) = 0;
};

}  // namespace engine
