#pragma once
#include <vector>

#include "traffic/BaseVehicleSpawnLocation.h"
#include "traffic/BaseVehiclePath.h"

namespace game {

class VehiclePath;

// Spawns on the eligible fuel lane with the shortest queue, at a fixed interval.
class VehicleSpawnLocation : public BaseVehicleSpawnLocation {
public:
    std::vector<engine::Ref<BaseVehiclePath>> paths;  // every one a VehiclePath

    void Start() override;
    void Spawn();

private:
    bool IsCandidate(VehiclePath& path) const;
};

}  // namespace game
