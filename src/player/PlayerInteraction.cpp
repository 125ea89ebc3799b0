#include "player/PlayerInteraction.h"

#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "monetization/AdManager.h"
#include "oil/BarrelDropOffArea.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"
#include "player/Player.h"

namespace game {

void PlayerInteraction::Awake() {
    if (!player) player = GetComponent<Player>();
}

void PlayerInteraction::Update() {
    lastInteractionTime += engine::Time::deltaTime;
    if (lastInteractionTime < interactionInterval) return;
    lastInteractionTime = 0.0f;  // the remainder is dropped on purpose: ticks land on frames
    const std::vector<engine::Ref<BarrelDropOffArea>> areas = dropOffAreas;
    for (const auto& a : areas)
        if (a) DropOff(*a);
}

void PlayerInteraction::DropOff(BarrelDropOffArea& area) {
    EntityBackpack* backpack = player ? player->backpack.get() : nullptr;
    BackpackSlot* slot = backpack ? backpack->GetFirstAvailableSlot() : nullptr;
    if (!slot || !area.Receive(*backpack, *slot, false)) return;
    Vibration::LightImpact();
    SoundManager::Play(&SoundManager::barrelDropOffSound);
    if (backpack->IsEmpty()) AdManager::Schedule(2);
}

FORECOURT_TYPE(PlayerInteraction, engine::Behaviour) { t.Field("player", &PlayerInteraction::player); }

}  // namespace game
