/*
 * Keeps the scene and the level save in step with one flag, isActive. Start, or an earlier
 * Activate, reads the saved record through EnsureLoaded; from then on Update writes the flag back
 * and applies it to the roof and the sign. Activating and restoring share EnableLinkedObjects,
 * while the confetti, camera move, event, sound and vibration belong to Activate alone.
 */
#include "economy/GasStation.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "persistence/Profile.h"
#include "player/CameraTravelManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void GasStation::Start() { EnsureLoaded(); }

void GasStation::EnsureLoaded() {
    if (isLoaded) return;
    // Raised before the read, so later calls return at once even if no id or record was found.
    isLoaded = true;
    // The id has to be set before Load, which gives up on an empty one.
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
}

void GasStation::Update() {
    Save();
    if (poleAnimator) poleAnimator->SetEnabled(isActive);
    if (roof) roof->SetActive(isActive);
}

void GasStation::Activate() {
    // Comes before the isActive test so that a building saved as active is recognised even when
    // Activate runs ahead of Start.
    EnsureLoaded();
    if (isActive) return;
    isActive = true;
    TriggerConfetti();
    EnableLinkedObjects();
    if (GameManager* gm = GameManager::singleton.get(); gm && gm->cameraTravelManager)
        gm->cameraTravelManager->Trigger(ECameraTravelType::GasStation);
    onActivation.Invoke();
    SoundManager::Play(&SoundManager::onBuildSound);
    Vibration::Success();
}

void GasStation::TriggerConfetti() {
    if (!confetti) return;
    confetti->SetActive(false);
    confetti->SetActive(true);
}

void GasStation::EnableLinkedObjects() {
    for (auto& o : linkedObjects)
        if (o) o->SetActive(true);
    // The arrow follows the first entry only; if that one is null the previous target stays,
    // though the others are still switched on.
    if (linkedObjects.empty() || !linkedObjects.front()) return;
    // The guidance arrow itself comes with the HUD; its target lives in the level cache.
    if (LevelCache* cache = Profile::instance().levelCache()) {
        engine::Vector3 at = linkedObjects.front()->transform().position();
        cache->arrowTargetX = at.x;
        cache->arrowTargetY = at.y;
        cache->arrowTargetZ = at.z;
    }
}

void GasStation::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    SaveEntity* e = cache->GetOrSet(uniqueId).Get("isActive");
    // atoi gives 0 for text that is not a number, so a malformed record counts as inactive.
    if (!e || std::atoi(e->value.c_str()) != 1) return;
    isActive = true;
    EnableLinkedObjects();
}

void GasStation::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    // These exits leave shouldUpdateCache set, so the write is tried again on the next Update.
    if (!p.canSaveToCache || !shouldUpdateCache || !cache || uniqueId.empty()) return;
    cache->GetOrSet(uniqueId).Add("isActive", isActive ? "1" : "0");
    // Once active the record never changes again.
    if (isActive) shouldUpdateCache = false;
}

FORECOURT_TYPE(GasStation, engine::Behaviour) {
    t.Field("poleAnimator", &GasStation::poleAnimator);
    t.Field("bank", &GasStation::bank).Doc("the till walk-in customers pay into");
    t.Field("roof", &GasStation::roof);
    t.Field("linkedObjects", &GasStation::linkedObjects).Doc("switched on at activation and on restore");
    t.Field("confetti", &GasStation::confetti);
    t.Field("onActivation", &GasStation::onActivation);
    t.Field("isActive", &GasStation::isActive);
    t.Method("Activate", &GasStation::Activate);
    t.Method("TriggerConfetti", &GasStation::TriggerConfetti);
}

}  // namespace game
