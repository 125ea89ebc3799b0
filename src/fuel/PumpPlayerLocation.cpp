/*
 * Hands a pump's nozzle to an entity that enters the trigger, or takes it back from one that
 * already carries it. Awake switches the collider off and Update switches it on once
 * nextPickupTime has passed. The carrier's payout factor is stored on the pump at pick-up and is
 * used when the service ends.
 */
#include "fuel/PumpPlayerLocation.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void PumpPlayerLocation::Awake() {
    if (!collider) collider = GetComponent<engine::Collider>();
    if (collider) collider->SetEnabled(false);
    nextPickupTime = engine::Time::time + 1.0f;
}

void PumpPlayerLocation::Update() {
    if (collider) collider->SetEnabled(nextPickupTime < engine::Time::time);
}

// With a charm of 5 and a divisor of 10 the factor is 1.5. A missing manager or a zero addParmem
// falls back to 10, which avoids dividing by zero.
float PumpPlayerLocation::ServiceMultiplier(const IPumpLocationEntity& entity) {
    if (entity.IsPlayer()) return 1.0f;
    GameManager* gm = GameManager::singleton.get();
    float divisor = gm && gm->addParmem != 0.0f ? gm->addParmem : 10.0f;
    int charm = assistantCharm ? assistantCharm(entity) : 0;
    return static_cast<float>(charm) / divisor + 1.0f;
}

void PumpPlayerLocation::OnTriggerEnter(engine::Collider& other) {
    Pump* p = pump.get();
    Pistol* nozzle = p ? p->pistol.get() : nullptr;
    if (!nozzle) return;
    // A dry pump keeps a nozzle that is hanging, yet one already taken can still be brought back.
    if (p->IsPistolInPlace() && Pump::IsEmpty()) return;
    IPumpLocationEntity* entity = other.gameObject().GetComponent<IPumpLocationEntity>();
    if (!entity) return;
    nozzle->EnableRope();

    if (Pistol* carried = entity->GetCurrentPistol()) {
        if (carried != nozzle) return;  // another pump's nozzle
        entity->SetCurrentPistol(nullptr);
        p->PutBackPistol();
    } else {
        // Refuses a nozzle that another carrier holds or that is plugged into a vehicle.
        if (!p->IsPistolInPlace() || nozzle->currentVehicle) return;
        p->oliAdd = ServiceMultiplier(*entity);
        entity->SetCurrentPistol(nozzle);
        nozzle->SetParent(entity->GetPumpHandLocation());
    }
    if (entity->IsPlayer()) {
        SoundManager::Play(&SoundManager::pistolPickupSound);
        Vibration::LightImpact();
    }
}

FORECOURT_TYPE(PumpPlayerLocation, engine::Behaviour) {
    t.Field("collider", &PumpPlayerLocation::collider);
    t.Field("pump", &PumpPlayerLocation::pump);
}

}  // namespace game
