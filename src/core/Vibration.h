#pragma once

namespace game {

// Haptic feedback, requested only while the player has vibrations on.
struct Vibration {
    static void LightImpact();
    static void Success();
};

}  // namespace game
