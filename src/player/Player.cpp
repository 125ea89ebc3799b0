/*
 * Places the player on arrival, adds up play time, shows the hoverboard and reacts to fill-up
 * areas. Start runs the placement: a pending level move comes first, then the level's spawn point
 * if the GasStation tour is already in the level cache, and otherwise the player stays where the
 * scene put it. PlayerController writes state, which this code reads for the board and
 * PlayerAnimation reads for the animator.
 */
#include "player/Player.h"

#include <algorithm>

#include "core/Level.h"
#include "persistence/Profile.h"
#include "player/EntityBackpack.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerInteraction.h"
#include "player/PlayerLook.h"
#include "player/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Player::Awake() {
    // The first player to wake stays the singleton; a later one does not replace it while it is
    // set.
    if (!singleton) singleton = this;
}

void Player::Start() { Load(); }

engine::Transform* Player::GetMoveLevelLocation() const {
    Level* level = Level::singleton.get();
    if (!level) return nullptr;
    // The areas are seen from the level arrived in: a player coming back appears at toLevelArea,
    // one moving on at fromLevelArea.
    switch (Profile::instance().moveLevelType) {
        case EMoveLevelType::Previous: return level->toLevelArea ? level->toLevelArea->spawnLocation.get() : nullptr;
        case EMoveLevelType::Next: return level->fromLevelArea ? level->fromLevelArea->spawnLocation.get() : nullptr;
        default: return nullptr;
    }
}

void Player::Load() {
    Profile& p = Profile::instance();
    if (p.moveLevelType != EMoveLevelType::None) {
        if (engine::Transform* at = GetMoveLevelLocation()) transform().SetPositionAndRotation(at->position(), at->rotation());
        // Cleared even when no location was found, so one move places the player at most once.
        p.moveLevelType = EMoveLevelType::None;
        return;
    }
    LevelCache* cache = p.levelCache();
    Level* level = Level::singleton.get();
    if (cache && level && level->playerSpawnLocation &&
        std::find(cache->cameraTravels.begin(), cache->cameraTravels.end(), ECameraTravelType::GasStation) != cache->cameraTravels.end())
        transform().SetPositionAndRotation(level->playerSpawnLocation->position(), level->playerSpawnLocation->rotation());
}

void Player::Update() {
    Profile& p = Profile::instance();
    if (LevelCache* c = p.levelCache()) c->timePlayed += engine::Time::deltaTime;
    // During victory the state is not Scooter, so the board is hidden even with the scooter
    // equipped.
    bool board = p.hasEquippedScooter && state == EPlayerState::Scooter;
    if (hoverboard) hoverboard->SetActive(board);
    if (board && controller && controller->IsMoving())
        for (const auto& w : hoverboardWheels)
            if (w) w->Rotate(engine::Vector3(0, 0, 20));
}

std::vector<engine::Ref<BarrelDropOffArea>>& Player::GetDropOffAreas() {
    // Without an interaction component the player stands in no area that counts.
    static std::vector<engine::Ref<BarrelDropOffArea>> none;
    if (PlayerInteraction* i = interaction.get()) return i->dropOffAreas;
    // The caller gets a list it can change, so leftovers from an earlier call are removed first.
    none.clear();
    return none;
}

engine::Vector3 Player::MoneyPoint() const {
    return moneySpawnLocation ? moneySpawnLocation->position() : transform().position();
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::FillupArea)) return;
    if (EntityBackpack* b = backpack.get()) b->OnAnimatedReset();
    currentFillupArea = &other.gameObject();
}

void Player::OnTriggerExit(engine::Collider& other) {
    // Only the current area may clear the reference: if the player enters B before leaving A, the
    // exit from A keeps B.
    if (other.CompareTag(engine::ETag::FillupArea) && currentFillupArea.get() == &other.gameObject()) currentFillupArea = nullptr;
}

FORECOURT_TYPE(Player, engine::Behaviour) {
    t.Field("controller", &Player::controller);
    t.Field("animation", &Player::animation);
    t.Field("rigidbody", &Player::rigidbody);
    t.Field("interaction", &Player::interaction);
    t.Field("look", &Player::look);
    t.Field("backpack", &Player::backpack);
    t.Field("pumpHandLocation", &Player::pumpHandLocation);
    t.Field("plugHandLocation", &Player::plugHandLocation);
    t.Field("collider", &Player::collider);
    t.Field("moneySpawnLocation", &Player::moneySpawnLocation);
    t.Field("hoverboard", &Player::hoverboard);
    t.Field("hoverboardWheels", &Player::hoverboardWheels);
}

}  // namespace game
