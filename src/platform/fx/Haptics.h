#pragma once
#include "platform/fx/IHapticsSink.h"

namespace engine {

// A suggested gamepad rumble for a haptic kind: motor strengths 0..1 and a duration.
struct RumblePattern {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    int milliseconds = 0;
};

// Haptic feedback requests. Without a sink they are dropped; whether the player wants
// vibration is the caller's decision.
class Haptics {
public:
    static void SetSink(IHapticsSink* sink);
    static IHapticsSink* sink();
    static void Play(HapticType type);
    static RumblePattern RumbleFor(HapticType type);
};

}  // namespace engine
