/*
 * Carries out what a bought slot promises. Purchase first runs the base class's bookkeeping, then
 * splits by type: staff are spawned and recorded through Hire, with special staff waiting for a
 * video first, while other upgrades change the level cache, the profile or the game manager.
 * Clicks are reported on the way, and some purchases also show an ad plaque.
 */
#include "ui/UISlotUpgrade.h"

#include "core/GameManager.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/ChannelCalls.h"

namespace game {

namespace {

// Names go out through one kept string: a few are too long for a temporary one to hold
// without taking memory at each purchase.
std::string clickText = [] {
    std::string s;
    s.reserve(32);
    return s;
}();

void Click(const char* value) {
    // Each call overwrites the same string; a name of up to 32 characters fits the reserved space,
    // so assigning it does not allocate.
    clickText.assign(value);
    ChannelCalls::OnTjCustom("self_button", "click", clickText);
}
void Plaque(const char* placement) { ChannelCalls::OnShowAdPlaque(placement); }

}  // namespace

void UISlotUpgrade::Hire() {
    PeopleInfo record;
    record.type = type;
    record.id = idPeople;
    record.name = namePeople ? namePeople->text : std::string();
    record.level = 0;
    record.qinheli = qinheli;
    record.meili = meili;
    record.sudu = sudu;
    record.isSpecail = isSpecail;
    if (GameManager* gm = GameManager::singleton.get()) {
        // The spawn call gets a pointer to a local record that ends with this method; the list
        // below receives its own copy.
        if (IsOilStaff(type))
            gm->SpawnOilAssistant(&record);
        else
            gm->SpawnPumpAssistant(&record);
    }
    // Without a cache the assistant can still be spawned but is not recorded.
    if (LevelCache* cache = Cache()) cache->peopleList.push_back(record);
}

void UISlotUpgrade::Purchase(bool isTriggeredByAd) {
    // The base step must stay first, as both the hire and the effects below build on a purchase
    // already booked.
    UIBaseSlotUpgrade::Purchase(isTriggeredByAd);
    LevelCache* cache = Cache();
    // Types below 12 are hired as staff and return early, so the switch below sees only the other
    // upgrades.
    if (static_cast<int>(type) < 12) {
        const char* event = IsOilStaff(type) ? "filler" : "pomp attendant";
        if (IsSpecialStaff(type)) {
            // The bookkeeping above stays even when the video is not finished.
            engine::Ref<UISlotUpgrade> self = this;
            ChannelCalls::OnShowAd("shop_mfzs", [self, event] {
                // The slot may be gone by the time the video ends, so it is held as a Ref and
                // tested before use.
                if (!self) return;
                Click(event);
                self->Hire();
            });
        } else {
            Click(event);
            Plaque("level_fail");
            Hire();
        }
        return;
    }
    // Without a level cache none of the upgrades below is reported or applied.
    if (!cache) return;
    switch (type) {
        case EUpgradeType::AssistantSpeed:
            Click("assistant speed");
            // One purchase speeds up both kinds of assistant by the same half unit.
            cache->pumpAssistantSpeed += 0.5f;
            cache->oilAssistantSpeed += 0.5f;
            break;
        case EUpgradeType::OilContainerSize:
            Click("oil tank capacity");
            if (GameManager::singleton) GameManager::singleton->UpdateContainerMaxAmount();
            break;
        case EUpgradeType::GasQuality:
            Click("gas quality");
            cache->gasQuality += 1;
            break;
        case EUpgradeType::VipPopularity:
            Click("VIP popularity");
            Plaque("game_fail");
            // Raised before the paths are queued, so the game manager can already read the new
            // value.
            cache->vipPopularity += 1;
            if (GameManager::singleton) GameManager::singleton->QueuePathsForVip();
            break;
        case EUpgradeType::VipTips:
            Click("VIP tips");
            cache->vipTips += 1;
            break;
        case EUpgradeType::Scooter:
            Click("scooter");
            Plaque("game_win");
            Profile::instance().hasEquippedScooter = true;
            break;
        case EUpgradeType::Capacity:
            Click("your capacity");
            Plaque("level_win");
            cache->maxPlayerBackpackSize += 1;
            break;
        case EUpgradeType::AssistantCapacity:
            Click("assistant capacity");
            Plaque("level_win");
            cache->maxAssistantBackpackSize += 1;
            break;
        case EUpgradeType::BarrelSpawnSpeed:
            Click("unload speed");
            Plaque("level_win");
            cache->barrelUnloadSpeed += 1;
            break;
        default: break;
    }
}

FORECOURT_TYPE(UISlotUpgrade, UIBaseSlotUpgrade) { t.Method("OnClick", &UISlotUpgrade::OnClick); }

}  // namespace game
