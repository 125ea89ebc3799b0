/*
 * Unloads an oil assistant's backpack into the drop-off areas on its list. Update makes a pass
 * over the areas at most every 0.1 s, and DropOff offers each area one slot, counting the barrel
 * in StaffWork only when the area takes it.
 */
#include "staff/OilAssistant.h"

#include "core/GameManager.h"
#include "oil/BarrelDropOffArea.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"
#include "staff/StaffWork.h"

namespace game {

bool OilAssistant::IsStationDryWhilePlayerFills() {
    GameManager* gm = GameManager::singleton.get();
    Player* player = Player::singleton.get();
    return gm && gm->oilAmount <= 0 && player && player->currentFillupArea;
}

void OilAssistant::Update() {
    if (backpack) backpack->useMaxCapacity = isExtra;
    const float now = engine::Time::time;
    // Zero stands for no pass yet, so the first frame goes straight through.
    if (nextInteractionTime != 0.0f && nextInteractionTime > now) return;
    nextInteractionTime = now + interactionInterval;
    areas_.assign(dropOffAreas.begin(), dropOffAreas.end());  // a drop may change the list
    for (const auto& area : areas_)
        if (area) DropOff(*area);
}

void OilAssistant::DropOff(BarrelDropOffArea& area) {
    if (IsStationDryWhilePlayerFills()) return;
    BackpackSlot* slot = backpack ? backpack->GetFirstAvailableSlot() : nullptr;
    if (!slot || !area.Receive(*backpack, *slot, true)) return;
    StaffWork::barrels++;
}

FORECOURT_TYPE(OilAssistant, Assistant) {
    t.Field("backpack", &OilAssistant::backpack);
}

}  // namespace game
