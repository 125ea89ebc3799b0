/*
 * Forwards haptic requests to one shared sink, and separately offers a rumble table that Play
 * itself does not use.
 */
#include "platform/fx/Haptics.h"

namespace engine {

namespace {
// Not owned: whoever installs a sink must replace or clear it before it is destroyed.
IHapticsSink* current = nullptr;
}

void Haptics::SetSink(IHapticsSink* sink) { current = sink; }
IHapticsSink* Haptics::sink() { return current; }

void Haptics::Play(HapticType type) {
    if (current) current->Play(type);
}

RumblePattern Haptics::RumbleFor(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {0.0f, 0.2f, 20};
        case HapticType::LightImpact: return {0.1f, 0.35f, 35};
        case HapticType::MediumImpact: return {0.35f, 0.5f, 50};
        case HapticType::HeavyImpact: return {0.7f, 0.7f, 70};
        case HapticType::Success: return {0.3f, 0.6f, 120};
        case HapticType::Warning: return {0.5f, 0.4f, 150};
        case HapticType::Failure: return {0.8f, 0.3f, 220};
    }
    // A value outside the enumerators gets zero strength and duration.
    return {};
}

}  // namespace engine
