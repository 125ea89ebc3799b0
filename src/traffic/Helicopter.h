#pragma once
#include "core/TurnCache.h"
#include "platform/math/Vector3.h"
#include "traffic/BaseVehicle.h"

namespace game {

class Helipad;

// Comes straight down onto its pad, is filled there like any vehicle and flies back up to
// where it appeared; reaching that point again frees the pad. It has no lane.
class Helicopter : public BaseVehicle {
public:
    engine::Ref<engine::Transform> propeller;       // main rotor
    engine::Ref<engine::Transform> smallPropeller;  // tail rotor
    engine::Ref<Helipad> helipad;
    bool isLeaving = false;

    void Start() override;
    void FixedUpdate() override;

    // A released helicopter counts as filled, so an early release pays and counts too.
    bool IsFilled() const override;
    void OnFillUp() override;

    const engine::Vector3& startPosition() const { return startPosition_; }

private:
    void MoveTowards(const engine::Vector3& goal);

    engine::Vector3 startPosition_;
    TurnCache rotorTurn_;
    TurnCache tailTurn_;
};

}  // namespace game
