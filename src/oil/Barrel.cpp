/*
 * Hands a barrel of the pile to a carrier that touches it and replaces pile places that are
 * destroyed. isActive is the state that counts: Update copies it each frame to graphics, renderer
 * and collider, and OnTriggerEnter clears it on a pickup. The barrel then travels as a separate
 * BarrelPlaceholder to the chosen backpack slot.
 */
#include "oil/Barrel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "monetization/AdManager.h"
#include "oil/BarrelPlaceholder.h"
#include "oil/IOilLocationEntity.h"
#include "persistence/Profile.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"

namespace game {

void Barrel::Awake() {
    originPosition = transform().position();
    originRotation = transform().rotation();
}

void Barrel::Update() {
    if (graphics) graphics->SetActive(isActive);
    if (renderer) renderer->SetEnabled(isActive);
    if (collider) collider->SetEnabled(isActive);
}

void Barrel::OnTriggerEnter(engine::Collider& other) {
    // Several colliders may touch before Update switches the collider off; the flag lets only the
    // first take the barrel.
    if (!isActive) return;
    IOilLocationEntity* carrier = other.gameObject().GetComponentInParent<IOilLocationEntity>();
    EntityBackpack* backpack = carrier ? carrier->GetBackpack() : nullptr;
    BackpackSlot* slot = backpack ? backpack->GetFirstEmptySlot() : nullptr;
    if (!slot) return;
    // The slot is chosen now, but its barrel stays out of sight until the flight lands; otherwise
    // the barrel would be seen twice.
    slot->Hide();
    isActive = false;
    Profile& p = Profile::instance();
    // A scooter rider outruns a tight arrival distance.
    const float threshold = carrier->IsPlayer() && p.hasEquippedScooter ? 0.2f : 0.1f;
    if (BarrelPlaceholder* flight = BarrelPlaceholder::Spawn(transform().position(), transform().rotation(), slot->transform(), threshold)) {
        engine::Ref<BackpackSlot> target(slot);
        flight->callback = [target](BarrelPlaceholder&) {
            if (BackpackSlot* s = target.get()) s->Show();
        };
    }
    backpack->Add(*slot);
    if (carrier->IsPlayer()) {
        SoundManager::Play(&SoundManager::barrelPickupSound);
        Vibration::LightImpact();
        if (backpack->IsFull()) AdManager::Schedule(2);
    }
}

void Barrel::OnDestroy() {
    GameManager* gm = GameManager::singleton.get();
    if (!gm) return;
    auto& list = gm->barrels;
    // The same pass drops references whose barrel is already gone.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Barrel>& b) { return b.raw() == this || !b; }),
               list.end());
    // The pile never loses a place.
    if (!gm->barrel) return;
    // The pose stored in Awake is used because the barrel may have moved since.
    engine::GameObject* copy = engine::Instantiate(*gm->barrel, originPosition, originRotation);
    if (Barrel* b = copy ? copy->GetComponent<Barrel>() : nullptr) list.push_back(b);
}

FORECOURT_TYPE(Barrel, engine::Behaviour) {
    t.Field("renderer", &Barrel::renderer);
    t.Field("rigidbody", &Barrel::rigidbody);
    t.Field("collider", &Barrel::collider);
    t.Field("graphics", &Barrel::graphics);
    t.Field("isActive", &Barrel::isActive);
}

}  // namespace game
