#pragma once
#include "traffic/BaseVehicle.h"

namespace game {

class VehicleFrontSensor;

// A road vehicle: drives checkpoint to checkpoint, stops behind vehicles and for the player.
class Vehicle : public BaseVehicle {
public:
    engine::Ref<VehicleFrontSensor> frontSensor;
    bool canWash = true;      // this template may go to the car wash
    bool isWashable = false;  // this instance was spawned for the car wash
    // The car wash washing this vehicle; the car wash fills it in.
    engine::Ref<engine::Behaviour> currentWasher;

    void FixedUpdate() override;

    bool ShouldShowArrow() const override;
    bool CanAssignPump() const override;
    bool CanAssignPumpUsingBoundingArea() const override;
    bool CanMove() const override;
    bool CanBeServed() const override;
    bool ShouldShowTimer() const override;

private:
    bool IsPlayerInFront() const;
    bool HasObstacleInFront() const;
};

}  // namespace game
