#include "bot/UpgradeShopping.h"

#include <vector>

#include "construction/BarrelUpgradeArea.h"
#include "construction/CustomerUpgradeArea.h"
#include "construction/UpgradeArea.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/core/World.h"
#include "ui/UIBarrelUpgrades.h"
#include "ui/UICustomerUpgrades.h"
#include "ui/UISlotUpgrade.h"
#include "ui/UIUpgrades.h"

namespace game {

UISlotUpgrade* UpgradeShopping::Wanted(const UIPanelWindow& window) {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return nullptr;
    int dollars = Profile::instance().dollars;
    UISlotUpgrade* best = nullptr;
    for (UISlotUpgrade* s : window.GetComponentsInChildren<UISlotUpgrade>(true)) {
        if (s->ShouldTriggerAd() || cache->IsUpgraded(s->type) || !s->CanUpgrade()) continue;
        if (s->GetCost() * AffordFactor > dollars) continue;
        bool staff = GlobalGameConfig::IsStaffKind(s->type);
        if (!best || (staff && !GlobalGameConfig::IsStaffKind(best->type)) ||
            (staff == GlobalGameConfig::IsStaffKind(best->type) && s->GetCost() < best->GetCost()))
            best = s;
    }
    return best;
}

bool UpgradeShopping::Step(std::string& goal, const SteerFn& steer) {
    if (restFrames_ > 0) {
        --restFrames_;
        return false;
    }
    struct Shop {
        UIPanelWindow* window;
        WindowPadArea* pad;
    };
    std::vector<Shop> shops;
    engine::World& world = engine::World::current();
    auto add = [&](UIPanelWindow* w, WindowPadArea* pad) {
        if (w && pad) shops.push_back({w, pad});
    };
    for (UpgradeArea* pad : world.FindObjectsOfType<UpgradeArea>()) add(UIUpgrades::singleton.get(), pad);
    for (BarrelUpgradeArea* pad : world.FindObjectsOfType<BarrelUpgradeArea>()) add(UIBarrelUpgrades::singleton.get(), pad);
    for (CustomerUpgradeArea* pad : world.FindObjectsOfType<CustomerUpgradeArea>()) add(UICustomerUpgrades::singleton.get(), pad);
    for (const Shop& shop : shops) {
        UISlotUpgrade* slot = Wanted(*shop.window);
        if (!slot) continue;
        if (!shop.window->IsOpen()) {
            goal = "walk to upgrades";
            steer(shop.pad->transform().position(), 0.3f);
            return true;
        }
        goal = "buy upgrade";
        steer(shop.pad->transform().position(), 0.3f);
        if (!slot->gameObject().activeInHierarchy()) {
            // The slot sits on the other tab page: press that tab first.
            if (UIUpgrades* general = dynamic_cast<UIUpgrades*>(shop.window)) {
                if (general->currentTab == EUpgradeTabType::Staff)
                    general->OpenUpgradesTab();
                else
                    general->OpenStaffTab();
            }
            return true;
        }
        // A page just opened shows its candidates from its first frame on.
        if (!slot->hasStarted()) return true;
        if (slot->button) slot->button->Click();
        restFrames_ = 30;
        return true;
    }
    return false;
}

}  // namespace game
