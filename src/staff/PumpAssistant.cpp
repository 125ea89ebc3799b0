#include "staff/PumpAssistant.h"

#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "platform/reflect/TypeRegistry.h"
#include "staff/StaffWork.h"
#include "traffic/BaseVehicle.h"

namespace game {

namespace {
// A pump pays more when a charming assistant took its nozzle.
const bool charmInstalled = [] {
    PumpPlayerLocation::assistantCharm = [](const IPumpLocationEntity& e) {
        const auto* a = dynamic_cast<const PumpAssistant*>(&e);
        return a ? a->meili : 0;
    };
    return true;
}();
}  // namespace

void PumpAssistant::SetCurrentPistol(Pistol* pistol) {
    Pistol* old = currentPistol.get();
    // Handing the nozzle over to a vehicle: follow that service until it ends.
    if (!pistol && old && old->currentVehicle) {
        servedVehicle = old->currentVehicle;
        servedPistol = old;
    }
    currentPistol = pistol;
}

void PumpAssistant::Update() {
    (void)charmInstalled;
    BaseVehicle* v = servedVehicle.get();
    if (!v) return;
    if (v->IsFilled()) {
        StaffWork::fillUps++;
        servedVehicle = nullptr;
    } else if (!servedPistol || servedPistol->currentVehicle.get() != v) {
        servedVehicle = nullptr;  // unplugged before it was full
    }
}

void PumpAssistant::GetBack() {
    Pistol* held = currentPistol.get();
    if (!held) return;
    if (Pump* p = held->pump.get()) p->PutBackPistol();
    currentPistol = nullptr;
}


FORECOURT_TYPE(PumpAssistant, Assistant) {
    t.Field("pumpHandLocation", &PumpAssistant::pumpHandLocation);
    t.Field("currentPistol", &PumpAssistant::currentPistol);
}

}  // namespace game
