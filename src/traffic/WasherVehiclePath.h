#pragma once
#include "traffic/BaseVehiclePath.h"

namespace game {

class Washer;
class WasherVehicleLocation;

// A lane that runs through the car wash; its cars come from the wash's own spawn point.
class WasherVehiclePath : public BaseVehiclePath {
public:
    engine::Ref<Washer> washer;
    engine::Ref<WasherVehicleLocation> vehicleLocation;

    // Free while no car stands at its wash spot (cars still on their way do not count).
    bool IsAvailable() const;
};

}  // namespace game
