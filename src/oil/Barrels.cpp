/*
 * Keeps the pile's barrel count in the level cache and points the player to the pile. Awake adds
 * the child places to the game manager's list, Start takes the save key and then loads, and Update
 * saves every frame. Load and Save both do nothing while the key is empty, so the key has to be
 * set first.
 */
#include "oil/Barrels.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/Level.h"
#include "oil/Barrel.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"
#include "player/Player.h"

namespace game {

void Barrels::Awake() {
    GameManager* gm = GameManager::singleton.get();
    if (!gm) return;
    // Registered on first activation so the oil tutorial can fill the pile in the same call.
    for (Barrel* b : gameObject().GetComponentsInChildren<Barrel>(true))
        if (std::none_of(gm->barrels.begin(), gm->barrels.end(), [b](const engine::Ref<Barrel>& r) { return r.get() == b; }))
            gm->barrels.push_back(b);
}

void Barrels::Start() {
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
}

void Barrels::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    GameManager* gm = GameManager::singleton.get();
    if (!cache || !gm || uniqueId.empty()) return;
    SaveEntity* e = cache->GetOrSet(uniqueId).Get("amount");
    if (!e) return;
    // Only a count is stored, not which places held barrels: a saved 3 fills the first three live
    // entries of the list. Text that is no number reads as 0 and fills none.
    int n = std::atoi(e->value.c_str());
    for (auto& b : gm->barrels) {
        if (n <= 0) break;
        if (!b) continue;
        b->isActive = true;
        --n;
    }
}

void Barrels::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    GameManager* gm = GameManager::singleton.get();
    if (!p.canSaveToCache || !cache || !gm || uniqueId.empty()) return;
    cache->GetOrSet(uniqueId).Add("amount", std::to_string(gm->GetActiveBarrelCount()));
}

void Barrels::Update() {
    Save();
    if (!arrow) return;
    GameManager* gm = GameManager::singleton.get();
    Player* player = Player::singleton.get();
    EntityBackpack* backpack = player ? player->backpack.get() : nullptr;
    // A missing backpack counts as not full, so the arrow can show before the player exists.
    arrow->SetActive(!Profile::instance().hasFilledUpTank && !(backpack && backpack->IsFull()) && gm &&
                     gm->GetActiveBarrelCount() > 0);
}

FORECOURT_TYPE(Barrels, engine::Behaviour) { t.Field("arrow", &Barrels::arrow); }

}  // namespace game
