#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "traffic/BaseVehiclePath.h"

namespace game {

class Pump;

// A fuel lane: its pumps, ordered from the exit (index 0 is the last one passed), and its
// fill-up area.
class VehiclePath : public BaseVehiclePath {
public:
    engine::Ref<engine::GameObject> fillupArea;
    std::vector<engine::Ref<Pump>> pumps;

    // The pump a vehicle standing at currentPump should take: its own when the pump ahead is
    // busy, else the front-most free one (null when none is).
    Pump* GetAvailablePump(const Pump* currentPump) const;
    bool HasActivePumps() const { return GetActivePumpCount() > 0; }
    int GetActivePumpCount() const;
    int GetMaxQueueCount() const { return GetActivePumpCount() + 2; }
};

}  // namespace game
