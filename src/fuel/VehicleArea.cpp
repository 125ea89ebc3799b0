/*
 * Plugs a carried nozzle into the vehicle when its carrier enters the trigger. Setting the
 * nozzle's currentVehicle is what lets the pump's next physics step start filling.
 */
#include "fuel/VehicleArea.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicle.h"

namespace game {

void VehicleArea::OnTriggerEnter(engine::Collider& other) {
    IPumpLocationEntity* entity = other.gameObject().GetComponent<IPumpLocationEntity>();
    Pistol* carried = entity ? entity->GetCurrentPistol() : nullptr;
    BaseVehicle* v = vehicle.get();
    if (!carried || !v || !v->pistolLocation) return;
    Pump* p = v->currentPump.get();
    // The nozzle must belong to the pump assigned to this vehicle and must not be plugged in
    // already; a full vehicle takes none.
    if (!p || !p->pistol || p->pistol->currentVehicle || carried != p->pistol.get() || v->IsFilled()) return;

    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolAttachFx)
        engine::Instantiate(*gm->pistolAttachFx, v->pistolLocation->position(), engine::Quaternion::identity);
    carried->SetParent(v->pistolLocation.get());
    carried->currentVehicle = v;
    // Kept after the carrier's hands are freed, because the pump asks the owner whether the player
    // should feel the filling pulses.
    carried->owner = entity;
    entity->SetCurrentPistol(nullptr);  // hands free; the hose still runs from the pump
    if (entity->IsPlayer()) {
        Vibration::LightImpact();
        SoundManager::Play(&SoundManager::ropeAttachSound);
    }
}

FORECOURT_TYPE(VehicleArea, engine::Behaviour) { t.Field("vehicle", &VehicleArea::vehicle); }

}  // namespace game
