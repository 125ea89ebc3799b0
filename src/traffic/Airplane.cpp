/*
 * Gives a lane vehicle the stopping rules of an airplane and turns its propellers. The base class
 * asks CanMove both for its speed and for its path step.
 */
#include "traffic/Airplane.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/VehicleFrontSensor.h"

namespace game {

bool Airplane::CanMove() const {
    if (frontSensor && frontSensor->IsPlayerAsObstacle()) return false;
    // Obstacles stop being a reason to wait once the plane is aimed for despawn and has no fill-up
    // area.
    if (frontSensor && frontSensor->HasObstaclesInFront() && (!isAimedForDespawn || currentFillupArea)) return false;
    return !currentPump;
}

void Airplane::FixedUpdate() {
    if (!currentPump)
        for (const auto& p : propellers)
            if (p) propellerTurn_.TurnSelf(*p, propellerDirection);
    FollowPath();
}

FORECOURT_TYPE(Airplane, BaseVehicle) {
    t.Field("frontSensor", &Airplane::frontSensor);
    t.Field("propellers", &Airplane::propellers);
    t.Field("propellerDirection", &Airplane::propellerDirection).Unit("degrees per physics step");
}

}  // namespace game
