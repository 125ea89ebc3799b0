#pragma once
#include <vector>

#include "core/Enums.h"
#include "core/TurnCache.h"
#include "platform/anim/Animator.h"
#include "platform/core/BlockLists.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

class BaseVehiclePath;
class Pump;
class VehicleArea;
class VehicleFuelAmount;

// A customer that drives along its path, waits at a pump, is filled and pays. The per-frame
// rules (idle clock, forced despawn, VIP clock, arrow, gauge, effects, speed ramp) live here;
// how it moves is up to the subclass.
class BaseVehicle : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;  // its visibility gates forced despawn
    engine::Ref<engine::Animator> animator;
    engine::Ref<VehicleFuelAmount> fuelAmount;
    engine::Ref<VehicleArea> area;
    engine::PartVector<engine::Ref<engine::GameObject>> effects;  // shown while driving
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Transform> pistolLocation;  // has a child exactly while a nozzle is in
    engine::Ref<engine::Transform> moneySpawnLocation;
    int maxWaitingTime = 60;  // s, VIP deadline
    int maxFillableAmount = 100;
    EVehicleType type = EVehicleType::Regular;
    bool isVip = false;
    float movementSpeed = 5.0f;     // units per s
    float speedUpDuration = 2.0f;   // s from standstill to cruising speed
    float wheelTurningSpeed = 10.0f;  // degrees per frame
    int timeBeforeForcedDespawn = 60;  // s
    engine::PartVector<engine::Ref<engine::Transform>> wheels;
    engine::Ref<BaseVehiclePath> path;
    int checkpointIndex = 0;
    engine::Ref<Pump> currentPump;
    float startingFillable = 0.0f;
    float currentFillable = 0.0f;
    float currentWaitingTime = 0.0f;
    engine::Ref<engine::GameObject> currentFillupArea;
    bool isAimedForDespawn = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual bool ShouldShowFuelAmount() const;
    virtual bool ShouldShowArrow() const;
    virtual bool IsFilled() const;
    virtual bool CanAssignPump() const;
    virtual bool CanAssignPumpUsingBoundingArea() const;
    virtual bool CanMove() const;
    virtual void OnFillUp();
    virtual bool CanBeServed() const;
    virtual bool ShouldShowTimer() const;

    bool HasPassedWaitingTime() const { return currentWaitingTime > static_cast<float>(maxWaitingTime); }
    bool IsPlayerNearby() const;
    bool HasPistolAttached() const { return pistolLocation && pistolLocation->childCount() > 0; }
    void SpawnMoney(int amount);
    void SpawnTip();
    void OnOilHit();
    void LookAt(const engine::Vector3& point);
    void ResetSpeed();
    void OnChangeSpeed();

    float baseMovementSpeed() const { return baseMovementSpeed_; }

protected:
    // One physics step along the lane toward the current checkpoint, as CanMove allows.
    void FollowPath();

    float currentMovementSpeed = 0.0f;
    float movementTimeElapsed = 0.0f;
    bool isMoving = false;
    bool useLinearAcceleration = false;
    float currentIdleTime = 0.0f;

private:
    void Accelerate();
    float baseMovementSpeed_ = 5.0f;
    TurnCache wheelTurn_;
};

}  // namespace game
