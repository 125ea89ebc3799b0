/*
 * Picks one purchase for the bot at a time and carries it through to the button press. Observe
 * gathers money, income, pumps and staff into a ShopSituation; PaysOff and Budget judge the offers
 * against it, and Wanted or WantedLevelUp names the winner. Step then has Reach walk to the pad,
 * or opens a HUD window, and Press clicks. Rests are counted in Steps and cooldowns in game
 * seconds, both kept between calls. A click is judged some Steps later by a probe value, and only
 * then does its price count as spent.
 */
#include "bot/UpgradeShopping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "construction/BarrelUpgradeArea.h"
#include "construction/BaseBuildArea.h"
#include "construction/CustomerUpgradeArea.h"
#include "construction/UpgradeArea.h"
#include "core/GameManager.h"
#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "oil/Container.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "staff/PeopleFit.h"
#include "staff/PeopleFitItem.h"
#include "staff/PeopleMarket.h"
#include "platform/sdk/QuarnKit.h"
#include "traffic/VehiclePath.h"
#include "ui/UIBarrelUpgrades.h"
#include "ui/UIBaseSlotUpgrade.h"
#include "ui/UICustomerUpgrades.h"
#include "ui/UIGame.h"
#include "ui/UISlotUpgrade.h"
#include "ui/UIUpgrades.h"

namespace game {

using engine::Vector3;

// With income 10/s, 1000 left on the spot, 500 in hand and 100 spent since the last build, the
// missing 500 exceeds 400, so an upgrade may cost 10 * 30 - 100 = 200. A hire is held against 150
// instead and may cost 10 * 60 - 100 = 500.
int UpgradeShopping::Budget(const ShopSituation& s, bool hire) {
    if (s.nextSpotLeft < 0) return s.dollars;  // nothing left to save for
    const float income = std::max(s.incomePerSecond, 0.01f);
    // A balance that already covers the spot makes the difference negative, so it ends here too.
    // Videos are priced 0 by the callers and still pass a budget of 0.
    if (static_cast<float>(s.nextSpotLeft - s.dollars) <= income * (hire ? HireNearSeconds : NearSeconds)) return 0;
    const int budget = static_cast<int>(income * (hire ? HireSeconds : BudgetSeconds)) - s.spentSinceBuild;
    // Earlier spending can push the sum below zero; the clamp turns that into no budget.
    return std::clamp(budget, 0, s.dollars);
}

bool UpgradeShopping::PaysOff(EUpgradeType type, const ShopSituation& s) {
    if (GlobalGameConfig::IsStaffKind(type)) {
        // A pump assistant for every second pump; an oil assistant while the bot still spends
        // a good share of its time on barrels, one fewer than there are tanks.
        if (UIBaseSlotUpgrade::IsOilStaff(type)) return s.haulShare >= 0.15f && s.oilAssistants < s.tanks - 1;
        // Whole-number division: 5 pumps allow 2 assistants, a single pump none.
        return s.pumpAssistants < s.pumps / 2;
    }
    switch (type) {
        // Staff upgrades wait until someone who gains from them is hired; capacity counts for oil
        // assistants alone.
        case EUpgradeType::AssistantSpeed: return s.pumpAssistants + s.oilAssistants > 0;
        case EUpgradeType::AssistantCapacity: return s.oilAssistants > 0;
        case EUpgradeType::OilContainerSize:
        case EUpgradeType::BarrelSpawnSpeed:
        case EUpgradeType::Capacity: return s.haulShare >= 0.1f;
        case EUpgradeType::GasQuality:
        case EUpgradeType::VipPopularity:
        case EUpgradeType::VipTips:
        case EUpgradeType::Scooter: return true;
        // A non-staff kind without a case above is never wanted, so a new upgrade needs its own
        // line here.
        default: return false;
    }
}

// The reference points into slots_. A call for another window may insert there and move the
// entries, so finish with it before calling again.
const std::vector<engine::Ref<UISlotUpgrade>>& UpgradeShopping::SlotsOf(const UIPanelWindow& window) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slots& s) { return s.window == &window; });
    if (it == slots_.end()) it = slots_.insert(slots_.end(), Slots{&window, 0, {}});
    const uint64_t stamp = window.transform().subtreeStamp();
    if (it->stamp != stamp) {
        it->slots.clear();
        window.gameObject().GetComponentsInChildren(found_, true);
        for (UISlotUpgrade* s : found_) it->slots.emplace_back(s);
        it->stamp = stamp;
    }
    return it->slots;
}

UISlotUpgrade* UpgradeShopping::Wanted(const UIPanelWindow& window, const ShopSituation& s) {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return nullptr;
    UISlotUpgrade* best = nullptr;
    int bestPrice = 0;
    for (const engine::Ref<UISlotUpgrade>& ref : SlotsOf(window)) {
        UISlotUpgrade* slot = ref.get();
        // The cheap tests first; the budget (mostly nothing while saving up) before asking the
        // slot whether it can be bought. All of them only read.
        if (!slot || !PaysOff(slot->type, s) || cache->IsUpgraded(slot->type)) continue;
        const bool staff = GlobalGameConfig::IsStaffKind(slot->type);
        const int price = slot->ShouldTriggerAd() ? 0 : slot->GetCost();
        if (price > Budget(s, staff) || !slot->CanUpgrade()) continue;
        const bool bestStaff = best && GlobalGameConfig::IsStaffKind(best->type);
        // Staff beats anything else whatever the price: a 200 dollar hire replaces a free video
        // upgrade. Within the same group the cheaper slot wins, and on equal prices the earlier
        // one stays.
        if (!best || (staff && !bestStaff) || (staff == bestStaff && price < bestPrice)) {
            best = slot;
            bestPrice = price;
        }
    }
    return best;
}

Vector3 UpgradeShopping::Approach(const Vector3& from, const Vector3& to) {
    // A nozzle pad is 1.4 by 1.2: keep the walk more than a player's width off its middle.
    constexpr float clearance = 1.3f;
    constexpr float aside = 2.0f;
    Vector3 d = to - from;
    d.y = 0;
    const float length = d.magnitude();
    // Start and goal practically coincide, which leaves no direction and a length too small to
    // divide by.
    if (length < 1e-3f) return to;
    const Vector3 dir = d * (1.0f / length);
    const PumpPlayerLocation* nearest = nullptr;
    float nearestAlong = length;
    // Asked on every walk: the lists keep their memory.
    static KeptList<PumpPlayerLocation> padList;
    static std::vector<PumpPlayerLocation*> pads;
    padList.Fill(pads);
    for (PumpPlayerLocation* pad : pads) {
        Vector3 rel = pad->transform().position() - from;
        rel.y = 0;
        const float along = Vector3::Dot(rel, dir);
        // Pads behind the start or beyond the goal are not on the way.
        if (along <= 0.0f || along >= length) continue;
        if ((rel - dir * along).magnitude() >= clearance || along >= nearestAlong) continue;
        nearest = pad;
        nearestAlong = along;
    }
    // One detour at a time: Reach asks again on each Step of the walk, so a later pad gets its
    // turn once this one is passed.
    if (!nearest || !nearest->pump) return to;
    // Pass on the open side of the pad, away from its pump.
    Vector3 away = nearest->transform().position() - nearest->pump->transform().position();
    away.y = 0;
    // A pad centred on its pump gives no direction, so -z stands in.
    away = away.magnitude() > 1e-3f ? away.normalized() : Vector3(0, 0, -1);
    Vector3 via = nearest->transform().position() + away * aside;
    via.y = to.y;
    return via;
}

ShopSituation UpgradeShopping::Observe(float haulShare) {
    ShopSituation s;
    Profile& profile = Profile::instance();
    s.dollars = profile.dollars;
    s.haulShare = haulShare;
    const float now = engine::Time::time;
    // Step calls this before its rest check, so sampling goes on during rests. The trimming below
    // leaves a front sample at least 60 s old once the run is long enough.
    if (earnings_.empty() || now - earnings_.back().first >= 1.0f) earnings_.emplace_back(now, Profile::earnedThisRun);
    while (earnings_.size() > 2 && now - earnings_[1].first >= 60.0f) earnings_.erase(earnings_.begin());
    // With 2000 earned at 100 s and 2600 at 160 s, the income is 600 / 60 = 10 per second. Until
    // there is more than a second of history it stays 0, and Budget uses its floor.
    if (earnings_.size() >= 2 && now - earnings_.front().first > 1.0f)
        s.incomePerSecond = static_cast<float>(Profile::earnedThisRun - earnings_.front().second) / (now - earnings_.front().first);

    int built = 0;
    spotList_.Fill(spots_, true);
    for (BaseBuildArea* spot : spots_) {
        if (spot->isBuilt) {
            ++built;
            continue;
        }
        // A spot the player cannot step on to pay must not make the bot save for it.
        if (spot->isHidden || !spot->gameObject().activeInHierarchy() || !spot->collider || !spot->collider->enabled()) continue;
        if (s.nextSpotLeft < 0 || spot->amountLeft < s.nextSpotLeft) s.nextSpotLeft = spot->amountLeft;
    }
    // The count starts at -1, so the first call resets the spending; after that a change in either
    // direction opens a new budget.
    if (built != builtSpots_) {
        builtSpots_ = built;
        spentSinceBuild_ = 0;
    }
    s.spentSinceBuild = spentSinceBuild_;

    if (GameManager* gm = GameManager::singleton.get()) {
        for (const auto& path : gm->paths)
            if (path)
                for (const auto& pump : path->pumps)
                    if (pump && pump->gameObject().activeInHierarchy()) ++s.pumps;
        for (const auto& tank : gm->containers)
            if (tank && tank->gameObject().activeInHierarchy()) ++s.tanks;
    }
    // Whoever is not oil staff counts as a pump assistant.
    if (LevelCache* cache = profile.levelCache())
        for (const PeopleInfo& p : cache->peopleList) ++(UIBaseSlotUpgrade::IsOilStaff(p.type) ? s.oilAssistants : s.pumpAssistants);
    return s;
}

// Expired entries stay in the map and compare as past; a later failure overwrites them.
bool UpgradeShopping::CoolingDown(EUpgradeType type) const {
    auto it = coolUntil_.find(type);
    return it != coolUntil_.end() && engine::Time::time < it->second;
}

const char* UpgradeShopping::NameOf(EUpgradeType type) {
    const std::string* name = EnumTableOf(static_cast<EUpgradeType*>(nullptr)).NameOf(static_cast<int>(type));
    return name ? name->c_str() : "?";
}

PeopleFitItem* UpgradeShopping::WantedLevelUp(const ShopSituation& s) const {
    PeopleFit* roster = PeopleFit::singleton.get();
    // Without a rewarded video ready no level-up is taken at all, paid ones included.
    if (!roster || !UIGame::instance || !engine::QuarnKit::IsRewardedVideoAvailable()) return nullptr;
    // Level-ups get the ordinary upgrade allowance, not the larger one for hires.
    const int budget = Budget(s);
    PeopleFitItem* best = nullptr;
    int bestPrice = 0;
    for (const engine::Ref<PeopleFitItem>& item : roster->slots) {
        const PeopleInfo* p = item ? FindStaff(item->eUpgrade) : nullptr;
        if (!p || CoolingDown(item->eUpgrade)) continue;
        const int cap = p->isSpecail ? PeopleFitItem::SpecialAbilityCap : PeopleFitItem::CommonAbilityCap;
        // An ability exactly at the cap still qualifies.
        if (UIBaseSlotUpgrade::Ability(p->sudu, p->meili, p->qinheli) > cap) continue;
        // Every other level-up is a video; the paid ones grow with the level.
        const int price = p->level % 2 == 0 ? 0 : PeopleFitItem::LevelUpCost(*p);
        if (price > budget || (best && price >= bestPrice)) continue;
        best = item.get();
        bestPrice = price;
    }
    return best;
}

// The result points into the cached list, so callers look it up again at each use instead of
// keeping it.
const PeopleInfo* UpgradeShopping::FindStaff(EUpgradeType type) {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return nullptr;
    for (const PeopleInfo& p : cache->peopleList)
        if (p.type == type) return &p;
    return nullptr;
}

bool UpgradeShopping::Step(std::string& goal, const SteerFn& steer, float haulShare) {
    ShopSituation s = Observe(haulShare);
    // Judges the last click on the 20th Step after it: an unchanged probe means nothing was bought
    // and the kind cools down for 60 s, otherwise the price counts against the budget. This has to
    // precede the rest check, which returns while the wait is still running.
    if (checkPress_ && --lastPress_.waitFrames <= 0) {
        checkPress_ = false;
        if (lastPress_.probe() == lastPress_.before)
            coolUntil_[lastPress_.type] = engine::Time::time + 60.0f;
        else
            spentSinceBuild_ += lastPress_.price;
    }
    if (restFrames_ > 0) {
        --restFrames_;
        return false;
    }
    std::vector<Shop>& shops = shops_;
    shops.clear();
    auto add = [&](UIPanelWindow* w, WindowPadArea* pad) {
        if (w) shops.push_back({w, pad});
    };
    generalPadList_.Fill(generalPads_);
    barrelPadList_.Fill(barrelPads_);
    customerPadList_.Fill(customerPads_);
    for (UpgradeArea* pad : generalPads_) add(UIUpgrades::singleton.get(), pad);
    for (BarrelUpgradeArea* pad : barrelPads_) add(UIBarrelUpgrades::singleton.get(), pad);
    for (CustomerUpgradeArea* pad : customerPads_) add(UICustomerUpgrades::singleton.get(), pad);
    if (UIGame::instance) add(PeopleMarket::singleton.get(), nullptr);

    // A hire first, wherever it is sold; else the first pad with something worth buying;
    // else a level-up in the roster.
    const Shop* shop = nullptr;
    UISlotUpgrade* slot = nullptr;
    for (const Shop& candidate : shops) {
        UISlotUpgrade* wanted = Wanted(*candidate.window, s);
        // Wanted names one slot per window, so the window is passed over while that slot cools
        // down.
        if (!wanted || CoolingDown(wanted->type)) continue;
        const bool staff = GlobalGameConfig::IsStaffKind(wanted->type);
        // A hire already found is kept; a hire in a later shop replaces an ordinary upgrade.
        if (slot && (!staff || GlobalGameConfig::IsStaffKind(slot->type))) continue;
        shop = &candidate;
        slot = wanted;
    }
    PeopleFitItem* levelUp = shop ? nullptr : WantedLevelUp(s);
    // Stays null for a shop with a pad, which is reached by walking; a HUD window still open from
    // before is then closed below.
    UIPanelWindow* hudWindow = !shop && levelUp ? PeopleFit::singleton.get() : shop && !shop->pad ? shop->window : nullptr;
    // A HUD window the bot opened is closed again once it has nothing more to buy there.
    if (hudWindow_ && hudWindow_.get() != hudWindow) {
        hudWindow_->Close();
        hudWindow_ = nullptr;
    }
    if (!shop && !levelUp) {
        idleOnPadFrames_ = 0;
        return false;
    }

    Player* player = Player::singleton.get();
    if (hudWindow) {
        goal = levelUp ? "level up staff" : "hire staff";
        steer(player ? player->transform().position() : Vector3(), 1.0f);  // stand still
        if (!hudWindow->IsOpen()) {
            if (UIGame* hud = UIGame::instance.get()) {
                if (levelUp)
                    hud->OnClickPeopleFit();
                else
                    hud->OnClickPeopleMarket();
            }
            // Remembered so a later Step can close it. Nothing is pressed until the window reports
            // itself open.
            hudWindow_ = hudWindow;
            return true;
        }
    } else if (!Reach(*shop->pad, *shop->window, goal, steer)) {
        return true;
    }

    if (levelUp) {
        if (!levelUp->gameObject().activeInHierarchy()) {
            PeopleFit& roster = *PeopleFit::singleton;
            // The item's tab is already the current one, so wait for the item to become active
            // instead of switching.
            if (levelUp->isSpecail == (roster.currentTab == EPeopleMarketTabType::specail)) return true;
            if (levelUp->isSpecail)
                roster.OpenSpecailTab();
            else
                roster.OpenCommonTab();
            return true;
        }
        const PeopleInfo* p = FindStaff(levelUp->eUpgrade);
        if (!p) return true;
        const EUpgradeType type = levelUp->eUpgrade;
        // The probe captures just the type and finds the person afresh, because it runs again 20
        // Steps later. Any change of level counts as a purchase.
        Press(levelUp->button.get(), type, p->level % 2 == 0 ? 0 : PeopleFitItem::LevelUpCost(*p), s, [type] {
            const PeopleInfo* q = FindStaff(type);
            return q ? q->level : -1;
        });
        return true;
    }
    if (!slot->gameObject().activeInHierarchy()) {
        // The slot sits on the other tab page: press that tab first.
        if (UIUpgrades* general = dynamic_cast<UIUpgrades*>(shop->window)) {
            if (general->currentTab == EUpgradeTabType::Staff)
                general->OpenUpgradesTab();
            else
                general->OpenStaffTab();
        } else if (PeopleMarket* market = dynamic_cast<PeopleMarket*>(shop->window)) {
            if (market->currentTab == EPeopleMarketTabType::common)
                market->OpenSpecailTab();
            else
                market->OpenCommonTab();
        }
        return true;
    }
    // A page just opened shows its candidates from its first frame on.
    if (!slot->hasStarted()) return true;
    // Success shows in the upgrade counter here: if it has not moved when the press is judged, the
    // kind cools down.
    Press(slot->button.get(), slot->type, slot->ShouldTriggerAd() ? 0 : slot->GetCost(), s, [] {
        LevelCache* cache = Profile::instance().levelCache();
        return cache ? cache->statistics.totalUpgrades : -1;
    });
    return true;
}

bool UpgradeShopping::Reach(const WindowPadArea& pad, const UIPanelWindow& window, std::string& goal, const SteerFn& steer) {
    Player* player = Player::singleton.get();
    const Vector3 padAt = pad.transform().position();
    const Vector3 at = player ? player->transform().position() : padAt;
    // For 40 Steps the player heads 2.5 units off the pad, so that walking back enters it anew.
    if (stepOffFrames_ > 0) {
        --stepOffFrames_;
        goal = "step off upgrades";
        steer(padAt + Vector3(0, 0, -2.5f), 0.1f);
        return false;
    }
    if (!window.IsOpen()) {
        goal = "walk to upgrades";
        // Standing on the pad with the window shut (it opens on entering): step off and on.
        Vector3 flat = at - padAt;
        flat.y = 0;
        // The 46th Step counted near the middle with the window still shut starts the step-off.
        if (flat.magnitude() < 0.5f && ++idleOnPadFrames_ > 45) {
            idleOnPadFrames_ = 0;
            stepOffFrames_ = 40;
        }
        // Approach hands back the pad position itself when the way is free; a detour point need
        // only be reached roughly.
        const Vector3 next = Approach(at, padAt);
        steer(next, next == padAt ? 0.3f : 0.5f);
        return false;
    }
    idleOnPadFrames_ = 0;
    goal = "buy upgrade";
    // Steering stays on the pad so the player does not drift off while Step goes on to the button.
    steer(padAt, 0.3f);
    return true;
}

void UpgradeShopping::Press(engine::Button* button, EUpgradeType type, int price, const ShopSituation& s, std::function<int()> probe) {
    // A button follows the balance a frame late.
    if (!button || !button->IsInteractable()) {
        // The 31st try on an unpressable button sets the kind aside for 60 s, so the bot cannot
        // hang on it.
        if (++unpressableFrames_ > 30) {
            unpressableFrames_ = 0;
            coolUntil_[type] = engine::Time::time + 60.0f;
        }
        return;
    }
    unpressableFrames_ = 0;
    static const bool trace = std::getenv("FORECOURT_BOT_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "shop %.1f s: %s%s for %d (dollars %d, income %.1f/s, spot left %d, pumps %d, tanks %d, haul %.2f)\n",
                     static_cast<double>(engine::Time::time), PeopleFit::singleton && PeopleFit::singleton->IsOpen() ? "level up " : "",
                     NameOf(type), price, s.dollars, static_cast<double>(s.incomePerSecond), s.nextSpotLeft, s.pumps, s.tanks,
                     static_cast<double>(s.haulShare));
    // Read before the click: if the purchase goes through at once, a later reading would already
    // hold the new value and look like a failure.
    const int before = probe();
    button->Click();
    lastPress_ = {type, before, 20, price, std::move(probe)};
    checkPress_ = true;
    // Longer than the 20 Steps until the press is judged, so its cooldown or cost is settled
    // before anything new is chosen.
    restFrames_ = 30;
}

}  // namespace game
