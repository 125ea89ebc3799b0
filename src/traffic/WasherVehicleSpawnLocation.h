#pragma once
#include "traffic/BaseVehicleSpawnLocation.h"

namespace game {

// Sends a washable car to the first free wash lane every interval, once the wash is open.
class WasherVehicleSpawnLocation : public BaseVehicleSpawnLocation {
public:
    void Start() override;
    void Spawn();
    bool IsWasherSpawnLocation() const override { return true; }
};

}  // namespace game
