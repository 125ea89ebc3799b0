/*
 * Each call reads the profile's vibration setting afresh, so switching it takes effect at the next
 * impact without any caller checking it.
 */
#include "core/Vibration.h"

#include "persistence/Profile.h"
#include "platform/fx/Haptics.h"

namespace game {

void Vibration::LightImpact() {
    if (Profile::instance().settings.useVibrations) engine::Haptics::Play(engine::HapticType::LightImpact);
}

void Vibration::Success() {
    if (Profile::instance().settings.useVibrations) engine::Haptics::Play(engine::HapticType::Success);
}

}  // namespace game
