/*
 * Declares a two-page window whose state is a single tab value. The tab setters change only that
 * value and leave the pages to Update, while the section checks pass a page to one shared test
 * over the collected slots.
 */
#pragma once
#include <vector>

#include "platform/reflect/Enum.h"
#include "ui/UIPanelWindow.h"

namespace game {

class UISlotUpgrade;

FORECOURT_ENUM(EUpgradeTabType, Staff = 0, Upgrades = 1)

// The general upgrades window, with a Staff page and an Upgrades page.
class UIUpgrades : public UIPanelWindow {
public:
    static inline engine::Ref<UIUpgrades> singleton;

    engine::Ref<engine::GameObject> staffWarning;
    engine::Ref<engine::GameObject> upgradeWarning;
    EUpgradeTabType currentTab = EUpgradeTabType::Upgrades;
    engine::Ref<engine::GameObject> tabStaff;
    engine::Ref<engine::GameObject> tabUpgrades;
    std::vector<engine::Ref<UISlotUpgrade>> slots;

    void Awake() override;
    void Update() override;

    // Hides the base class's Open, which is not virtual: a call through a UIPanelWindow pointer
    // would show the panel without resetting the tab.
    void Open();
    void OpenStaffTab() { currentTab = EUpgradeTabType::Staff; }
    void OpenUpgradesTab() { currentTab = EUpgradeTabType::Upgrades; }
    bool HasAnyUpgradesInStaffSection() const { return HasAnyUpgradesOnPage(tabStaff.get()); }
    bool HasAnyUpgradesInUpgradeSection() const { return HasAnyUpgradesOnPage(tabUpgrades.get()); }

private:
    bool HasAnyUpgradesOnPage(const engine::GameObject* page) const;
};

}  // namespace game
