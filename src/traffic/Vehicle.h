#pragma once
#include "traffic/BaseVehicle.h"

namespace game {

class VehicleFrontSensor;
class Washable;
class Washer;

// A road vehicle: drives checkpoint to checkpoint, stops behind vehicles and for the player.
class Vehicle : public BaseVehicle {
public:
    engine::Ref<VehicleFrontSensor> frontSensor;
    bool canWash = true;      // this template may go to the car wash
    bool isWashable = false;  // this instance was spawned for the car wash
    engine::Ref<Washable> washable;
    // The car wash washing this vehicle; the wash spot fills it in.
    engine::Ref<Washer> currentWasher;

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
