/*
 * Picks the pump a vehicle in a fuel lane should use and counts the lane's built pumps, where
 * built means that the pump's object is active. The order of the pump list matters, as the
 * neighbour at the next lower index is the one ahead.
 */
#include "traffic/VehiclePath.h"

#include <algorithm>

#include "fuel/Pump.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

namespace {
bool IsBuilt(const Pump* p) { return p && p->gameObject().activeInHierarchy(); }
}  // namespace

Pump* VehiclePath::GetAvailablePump(const Pump* currentPump) const {
    auto it = std::find_if(pumps.begin(), pumps.end(), [&](const auto& p) { return p.get() == currentPump; });
    // The front pump has none ahead, and a pump not in this lane has no neighbour to check, so
    // both go straight to the scan.
    if (it != pumps.end() && it != pumps.begin()) {
        const Pump* ahead = (it - 1)->get();
        if (ahead && !ahead->IsAvailableForFillup()) return const_cast<Pump*>(currentPump);  // the pump ahead is busy
    }
    // Scanning from index 0 fills the lane from the exit: with pumps A, B, C all free, a vehicle
    // at C is sent to A.
    for (const auto& p : pumps)
        if (IsBuilt(p.get()) && p->IsAvailableForFillup()) return p.get();
    return nullptr;
}

int VehiclePath::GetActivePumpCount() const {
    return static_cast<int>(std::count_if(pumps.begin(), pumps.end(), [](const auto& p) { return IsBuilt(p.get()); }));
}

FORECOURT_TYPE(VehiclePath, BaseVehiclePath) {
    t.Field("fillupArea", &VehiclePath::fillupArea);
    t.Field("pumps", &VehiclePath::pumps);
}

}  // namespace game
