#pragma once
#include <vector>

#include "core/TurnCache.h"
#include "platform/math/Vector3.h"
#include "traffic/BaseVehicle.h"

namespace game {

class VehicleFrontSensor;

// A lane vehicle like a car, with propellers that turn until a pump takes it; it waits for
// the player in front of it even once served.
class Airplane : public BaseVehicle {
public:
    engine::Ref<VehicleFrontSensor> frontSensor;
    std::vector<engine::Ref<engine::Transform>> propellers;
    engine::Vector3 propellerDirection{0, 0, 20};  // Euler degrees per physics step

    void FixedUpdate() override;
    bool CanMove() const override;

private:
    TurnCache propellerTurn_;
};

}  // namespace game
