/*
 * Pays its amount when a collider tagged Player touches it, then removes itself. Start restores
 * isPickedUp from the level save, and Update makes the content, collider and animator follow that
 * flag. Update does not save, so the pickup writes the record itself.
 */
#include "economy/MoneyPile.h"

#include <algorithm>

#include "core/HudFeedback.h"
#include "core/Level.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "core/Vibration.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void MoneyPile::Start() {
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
}

void MoneyPile::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    if (SaveEntity* e = cache->GetOrSet(uniqueId).Get("isPickedUp"); e && e->value == "1") isPickedUp = true;
}

void MoneyPile::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    cache->GetOrSet(uniqueId).Add("isPickedUp", isPickedUp ? "1" : "0");
}

void MoneyPile::Update() {
    // A pile restored as taken is hidden and made untouchable here; its object is not destroyed.
    if (content) content->SetActive(!isPickedUp);
    if (collider) collider->SetEnabled(!isPickedUp);
    if (animator) animator->SetEnabled(!isPickedUp);
}

void MoneyPile::OnTriggerEnter(engine::Collider& other) {
    // The flag stops a further contact from paying the same pile twice.
    if (isPickedUp || !other.CompareTag(engine::ETag::Player)) return;
    HudFeedback::MoneyAnnouncement(amount);
    const engine::Vector3 at = transform().position();
    // The clamp limits only the icons: an amount of 250 shows 100 of them and still credits 250,
    // and a negative amount shows none.
    for (int i = 0; i < std::clamp(amount, 0, 100); ++i) HudFeedback::PickupIcon(Utils::GetPositionAroundObject(at, 1.0f));
    Profile::instance().AddDollars(amount, EIncomeSource::Pile);
    isPickedUp = true;
    // Has to follow the flag, or the record would say the pile is still there.
    Save();
    Vibration::Success();
    SoundManager::Play(&SoundManager::moneyPickupSpecialSound);
    Destroy(&gameObject());
}

FORECOURT_TYPE(MoneyPile, engine::Behaviour) {
    t.Field("content", &MoneyPile::content);
    t.Field("collider", &MoneyPile::collider);
    t.Field("animator", &MoneyPile::animator);
    t.Field("amount", &MoneyPile::amount).Unit("dollars");
}

}  // namespace game
