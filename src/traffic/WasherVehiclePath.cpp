/*
 * Reports whether the wash lane can take another car by reading the flag on its wash spot, and
 * registers the lane's two links.
 */
#include "traffic/WasherVehiclePath.h"

#include "platform/reflect/TypeRegistry.h"
#include "traffic/WasherVehicleLocation.h"
#include "traffic/Washer.h"

namespace game {

bool WasherVehiclePath::IsAvailable() const {
    const WasherVehicleLocation* spot = vehicleLocation.get();
    // A lane with no spot linked reports itself as unavailable.
    return spot && !spot->isOccupied;
}

FORECOURT_TYPE(WasherVehiclePath, BaseVehiclePath) {
    t.Field("washer", &WasherVehiclePath::washer).Doc("the wash the lane runs through");
    t.Field("vehicleLocation", &WasherVehiclePath::vehicleLocation).Doc("its wash spot; the lane takes new cars while no car stands there");
}

}  // namespace game
