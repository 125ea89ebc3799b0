/*
 * Links a stopped vehicle to its pump and unlinks it when it leaves. Run polls a box for vehicle
 * sensors while the pump is free, and AssignPump sets the links on both sides if the rush hour and
 * lane rules allow it. OnTriggerExit undoes them and, at the pump nearest the exit, also sends the
 * vehicle off the lane.
 */
#include "fuel/PumpVehicleLocation.h"

#include "core/Level.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicle.h"
#include "traffic/VehiclePath.h"

namespace game {

void PumpVehicleLocation::Awake() {
    if (renderer) renderer->SetEnabled(false);
    if (!collider) collider = GetComponent<engine::Collider>();
}

void PumpVehicleLocation::Start() {
    InvokeRepeating("Run", [this] { Run(); }, 0.1f, 0.1f);
}

void PumpVehicleLocation::Run() {
    Pump* p = pump.get();
    // Both links must be free: a pump without an assigned vehicle may still have its nozzle
    // plugged into one.
    if (!isActive || !p || Pump::IsEmpty() || p->currentVehicle || p->GetAttachedVehicleToPistol() || !collider) return;
    Level* level = Level::singleton.get();
    int mask = level ? level->vehicleLayer : engine::Physics::AllLayers;
    // A scale of 4 gives a half extent of 2. The box is tested unrotated, so it stays aligned to
    // the world axes however the spot is turned.
    engine::Vector3 halfExtents = transform().localScale() * 0.5f;
    engine::Physics::OverlapBox(found_, collider->bounds().center, halfExtents, engine::Quaternion::identity, mask);
    for (engine::Collider* c : found_) {
        // Each sensor kind has its own eligibility test on the vehicle; colliders with other tags
        // are passed over.
        bool bounding = c->CompareTag(engine::ETag::BoundingSensor);
        if (!bounding && !c->CompareTag(engine::ETag::PumpSensor)) continue;
        BaseVehicle* v = c->GetComponentInParent<BaseVehicle>();
        if (!v || !(bounding ? v->CanAssignPumpUsingBoundingArea() : v->CanAssignPump())) continue;
        // The first passing sensor ends the scan even when the lane refuses it.
        AssignPump(v);
        return;
    }
}

void PumpVehicleLocation::AssignPump(BaseVehicle* vehicle) {
    Pump* p = pump.get();
    if (!p || !vehicle || vehicle->IsFilled()) return;
    Level* level = Level::singleton.get();
    if (level && level->isRushHour && !vehicle->isVip) return;
    // Helicopters have no lane to ask. Any other vehicle gets the pump only if its lane answers
    // with this very one.
    if (vehicle->type != EVehicleType::Helicopter) {
        auto* lane = dynamic_cast<VehiclePath*>(vehicle->path.get());
        if (!lane || lane->GetAvailablePump(p) != p) return;
    }
    vehicle->currentPump = p;
    p->isOccupied = true;
    p->currentVehicle = vehicle;
}

void PumpVehicleLocation::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::PumpSensor)) return;
    Pump* p = pump.get();
    if (!p) return;
    BaseVehicle* v = other.GetComponentInParent<BaseVehicle>();
    if (!v) {
        // The vehicle was destroyed: nothing will release the pump otherwise.
        if (p->isOccupied && !p->currentVehicle) p->Clear();
        return;
    }
    // Boxes of neighbouring pumps may overlap: leaving one must not undo an assignment made
    // by the next.
    if (v->currentPump.get() == p) v->currentPump = nullptr;
    // Another vehicle's assignment is left alone; only this vehicle's, or one with no vehicle
    // behind it, is released.
    if (!p->currentVehicle || p->currentVehicle.get() == v) {
        p->currentVehicle = nullptr;
        p->isOccupied = false;
    }
    // GetIndex gives -1 off a lane, so only a lane's pump at index 0 gets here.
    if (v->type != EVehicleType::Helicopter && p->GetIndex() == 0) {
        v->isAimedForDespawn = true;
        if (p->path) p->path->RemoveFromQueue();
    }
}

FORECOURT_TYPE(PumpVehicleLocation, engine::Behaviour) {
    t.Field("renderer", &PumpVehicleLocation::renderer);
    t.Field("collider", &PumpVehicleLocation::collider);
    t.Field("pump", &PumpVehicleLocation::pump);
    t.Field("isActive", &PumpVehicleLocation::isActive);
}

}  // namespace game
