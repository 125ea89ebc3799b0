/*
 * Switches between two pages by a stored tab value: the tab buttons only set it, and Update shows
 * the matching page while the window is open. A warning can appear only for the page not in view,
 * when it has an affordable slot.
 */
#include "ui/UIUpgrades.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/SlotPages.h"

namespace game {

void UIUpgrades::Awake() {
    if (!singleton) singleton = this;
    // Cleared first so that a second Awake would not list the slots twice.
    slots.clear();
    for (UISlotUpgrade* s : GetComponentsInChildren<UISlotUpgrade>(true)) slots.push_back(s);
}

void UIUpgrades::Open() {
    // The tab is set before the panel appears, so the window opens on the Upgrades page whichever
    // tab was used last.
    OpenUpgradesTab();
    UIPanelWindow::Open();
}

bool UIUpgrades::HasAnyUpgradesOnPage(const engine::GameObject* page) const { return HasAffordableSlotOnPage(slots, page); }

void UIUpgrades::Update() {
    if (!IsOpen()) return;
    bool staff = currentTab == EUpgradeTabType::Staff;
    if (tabUpgrades) tabUpgrades->SetActive(!staff);
    if (tabStaff) tabStaff->SetActive(staff);
    if (staff) {
        if (staffWarning) staffWarning->SetActive(false);
        if (upgradeWarning) upgradeWarning->SetActive(HasAnyUpgradesInUpgradeSection());
    } else {
        if (upgradeWarning) upgradeWarning->SetActive(false);
        if (staffWarning) staffWarning->SetActive(HasAnyUpgradesInStaffSection());
    }
}

FORECOURT_TYPE(UIUpgrades, UIPanelWindow) {
    t.Field("staffWarning", &UIUpgrades::staffWarning);
    t.Field("upgradeWarning", &UIUpgrades::upgradeWarning);
    t.Field("currentTab", &UIUpgrades::currentTab);
    t.Field("tabStaff", &UIUpgrades::tabStaff);
    t.Field("tabUpgrades", &UIUpgrades::tabUpgrades);
    t.Method("Open", &UIUpgrades::Open);
    t.Method("OpenStaffTab", &UIUpgrades::OpenStaffTab);
    t.Method("OpenUpgradesTab", &UIUpgrades::OpenUpgradesTab);
}

}  // namespace game
