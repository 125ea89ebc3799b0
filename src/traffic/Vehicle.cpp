/*
 * Decides when a road vehicle may drive, take a pump or show its arrow and timer. The answers are
 * worked out afresh on each call from the front sensor, the current pump, an attached pistol and
 * the current washer, so whoever sets or clears those controls the vehicle.
 */
#include "traffic/Vehicle.h"

#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/VehicleFrontSensor.h"
#include "traffic/Washable.h"
#include "traffic/Washer.h"

namespace game {

// A vehicle without a front sensor sees a clear road in both of these queries.
bool Vehicle::IsPlayerInFront() const { return frontSensor && frontSensor->IsPlayerAsObstacle(); }
bool Vehicle::HasObstacleInFront() const { return frontSensor && frontSensor->HasObstaclesInFront(); }

bool Vehicle::ShouldShowArrow() const { return !isWashable && BaseVehicle::ShouldShowArrow(); }

bool Vehicle::CanAssignPump() const {
    if (currentPump || HasPistolAttached()) return false;
    return !IsPlayerInFront();
}

// Held up in a queue beside the pump.
bool Vehicle::CanAssignPumpUsingBoundingArea() const { return CanAssignPump() && HasObstacleInFront(); }

// The player in front stops even a leaving vehicle. A pump, a pistol or a washer must each be
// released before it moves again, which is why a finished wash clears currentWasher.
bool Vehicle::CanMove() const {
    if (IsPlayerInFront()) return false;
    // A leaving vehicle outside any fill-up area no longer waits for the ones ahead.
    if (HasObstacleInFront() && (!isAimedForDespawn || currentFillupArea)) return false;
    return !currentPump && !HasPistolAttached() && !currentWasher;
}

bool Vehicle::CanBeServed() const { return currentPump || currentWasher; }

// The timer is hidden during a wash, whatever the base class would say.
bool Vehicle::ShouldShowTimer() const { return !currentWasher && BaseVehicle::ShouldShowTimer(); }

void Vehicle::FixedUpdate() { FollowPath(); }

FORECOURT_TYPE(Vehicle, BaseVehicle) {
    t.Field("frontSensor", &Vehicle::frontSensor);
    t.Field("washable", &Vehicle::washable).Doc("its wash behaviour; found on the car itself when not set");
    t.Field("canWash", &Vehicle::canWash);
}

}  // namespace game
