/*
 * Paces payments and barrel drops with one shared timer. On a tick, Build moves money from the
 * profile to each listed spot, then DropOff moves a barrel from the backpack to each listed area.
 * Both return quietly when a condition fails, so the next tick simply tries again.
 */
#include "player/PlayerInteraction.h"

#include "construction/BaseBuildArea.h"
#include "core/ObjectPool.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "monetization/AdManager.h"
#include "oil/BarrelDropOffArea.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "economy/MoneyPlaceholder.h"

namespace game {

void PlayerInteraction::Awake() {
    if (!player) player = GetComponent<Player>();
}

void PlayerInteraction::Update() {
    lastInteractionTime += engine::Time::deltaTime;
    if (lastInteractionTime < interactionInterval) return;
    lastInteractionTime = 0.0f;  // the remainder is dropped on purpose: ticks land on frames
    // Copies, since a purchase or a drop may change the lists; their memory is kept.
    spots_.assign(buildAreas.begin(), buildAreas.end());
    for (const auto& s : spots_)
        if (s) Build(*s);
    areas_.assign(dropOffAreas.begin(), dropOffAreas.end());
    for (const auto& a : areas_)
        if (a) DropOff(*a);
}

void PlayerInteraction::Build(BaseBuildArea& spot) {
    PlayerController* controller = player ? player->controller.get() : nullptr;
    Profile& profile = Profile::instance();
    // Paying requires standing still, so walking across a spot costs nothing; DropOff has no such
    // condition.
    if (!controller || !controller->CanMove() || controller->IsMoving() || profile.dollars <= 0 || spot.isBuilt) return;
    const int left = spot.amountLeft;
    if (left <= 0) return;
    int step = spot.GetMoneyInterval();
    // With a step of 10, 15 left is paid in one go, since 5 would remain, while 20 left is paid as
    // 10 and 10.
    if (left - step < step) step = left;  // the last instalment takes the rest
    // The bill is only for show: the amount is booked below in the same call, even without a pool
    // or a free bill.
    if (ObjectPool* pool = ObjectPool::singleton.get())
        if (engine::GameObject* go = pool->GetMoneyPlaceholder()) {
            go->transform().SetPositionAndRotation(player->MoneyPoint(), engine::Quaternion::identity);
            if (auto* bill = go->GetComponent<MoneyPlaceholder>()) bill->destination = spot.moneyLocation;
        }
    spot.amountLeft -= profile.RemoveDollars(step);
    Vibration::LightImpact();
    SoundManager::Play(&SoundManager::moneyPlaceSound);
    if (spot.amountLeft <= 0) spot.Build(false);
}

void PlayerInteraction::DropOff(BarrelDropOffArea& area) {
    EntityBackpack* backpack = player ? player->backpack.get() : nullptr;
    BackpackSlot* slot = backpack ? backpack->GetFirstAvailableSlot() : nullptr;
    // A refused barrel gives no vibration or sound.
    if (!slot || !area.Receive(*backpack, *slot, false)) return;
    Vibration::LightImpact();
    SoundManager::Play(&SoundManager::barrelDropOffSound);
    // Checked only after an accepted barrel, so waiting in an area with an empty backpack
    // schedules nothing more.
    if (backpack->IsEmpty()) AdManager::Schedule(2);
}

FORECOURT_TYPE(PlayerInteraction, engine::Behaviour) { t.Field("player", &PlayerInteraction::player); }

}  // namespace game
