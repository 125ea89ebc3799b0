#pragma once
#include <functional>

#include "platform/math/Vector3.h"

namespace game {

// Where money pickups tell the HUD what to show: a flying pickup icon from a world position,
// and the money announcement. The HUD sets the hooks; without one nothing is shown.
struct HudFeedback {
    static inline std::function<void(const engine::Vector3&)> onPickupIcon;
    static inline std::function<void(int)> onMoneyAnnouncement;

    static void PickupIcon(const engine::Vector3& at) {
        if (onPickupIcon) onPickupIcon(at);
    }
    static void MoneyAnnouncement(int amount) {
        if (onMoneyAnnouncement) onMoneyAnnouncement(amount);
    }
};

}  // namespace game
