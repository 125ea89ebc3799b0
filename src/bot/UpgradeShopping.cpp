#include "bot/UpgradeShopping.h"

#include <algorithm>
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

const std::vector<engine::Ref<UISlotUpgrade>>& UpgradeShopping::SlotsOf(const UIPanelWindow& window) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slots& s) { return s.window == &window; });
    if (it == slots_.end()) it = slots_.insert(slots_.end(), Slots{&window, 0, {}});
    if (it->hierarchyAt != engine::World::hierarchyChanges) {
        it->slots.clear();
        for (UISlotUpgrade* s : window.GetComponentsInChildren<UISlotUpgrade>(true)) it->slots.emplace_back(s);
        it->hierarchyAt = engine::World::hierarchyChanges;
    }
    return it->slots;
}

UISlotUpgrade* UpgradeShopping::Wanted(const UIPanelWindow& window) {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return nullptr;
    int dollars = Profile::instance().dollars;
    UISlotUpgrade* best = nullptr;
    for (const engine::Ref<UISlotUpgrade>& ref : SlotsOf(window)) {
        UISlotUpgrade* s = ref.get();
        if (!s) continue;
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
    std::vector<Shop>& shops = shops_;
    shops.clear();
    engine::World& world = engine::World::current();
    auto add = [&](UIPanelWindow* w, WindowPadArea* pad) {
        if (w && pad) shops.push_back({w, pad});
    };
    world.FindObjectsOfType(generalPads_);
    world.FindObjectsOfType(barrelPads_);
    world.FindObjectsOfType(customerPads_);
    for (UpgradeArea* pad : generalPads_) add(UIUpgrades::singleton.get(), pad);
    for (BarrelUpgradeArea* pad : barrelPads_) add(UIBarrelUpgrades::singleton.get(), pad);
    for (CustomerUpgradeArea* pad : customerPads_) add(UICustomerUpgrades::singleton.get(), pad);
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
