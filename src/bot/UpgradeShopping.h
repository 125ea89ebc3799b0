#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace game {

class BarrelUpgradeArea;
class CustomerUpgradeArea;
class UIPanelWindow;
class UISlotUpgrade;
class UpgradeArea;
class WindowPadArea;

// The bot's shopping: hires staff and buys level-wide upgrades it can well afford, by
// walking onto the window's pad and pressing the slot's button like a person would.
class UpgradeShopping {
public:
    using SteerFn = std::function<void(const engine::Vector3& target, float arriveWithin)>;

    // True while it is busy (walking to a pad or buying); `goal` says what it does.
    bool Step(std::string& goal, const SteerFn& steer);

    // A purchase is worth it while it costs at most this share of the player's dollars, so
    // build spots stay in reach.
    static constexpr int AffordFactor = 3;

private:
    // The slot of `window` to buy next: staff first, then the cheapest; null when none.
    UISlotUpgrade* Wanted(const UIPanelWindow& window);
    // The slots of a window, looked for again only once the hierarchy changed.
    const std::vector<engine::Ref<UISlotUpgrade>>& SlotsOf(const UIPanelWindow& window);
    int restFrames_ = 0;

    struct Shop {
        UIPanelWindow* window;
        WindowPadArea* pad;
    };
    struct Slots {
        const UIPanelWindow* window;
        uint64_t hierarchyAt;
        std::vector<engine::Ref<UISlotUpgrade>> slots;
    };
    std::vector<Shop> shops_;
    std::vector<Slots> slots_;
    std::vector<UpgradeArea*> generalPads_;
    std::vector<BarrelUpgradeArea*> barrelPads_;
    std::vector<CustomerUpgradeArea*> customerPads_;
};

}  // namespace game
