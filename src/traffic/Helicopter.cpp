/*
 * Lowers a helicopter to the ground and, after its release, flies it back to where it started,
 * where it is destroyed. OnFillUp sets isLeaving, which turns the flight around in FixedUpdate and
 * also makes IsFilled true. The speed for both directions comes from the base Update.
 */
#include "traffic/Helicopter.h"

#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/Helipad.h"

namespace game {

void Helicopter::Start() {
    BaseVehicle::Start();
    startPosition_ = transform().position();
}

bool Helicopter::IsFilled() const { return isLeaving || BaseVehicle::IsFilled(); }

void Helicopter::OnFillUp() {
    // Set before the base call, which returns at once for an unfilled vehicle; an early release
    // would otherwise bring no effect and no statistics.
    isLeaving = true;
    BaseVehicle::OnFillUp();
}

void Helicopter::MoveTowards(const engine::Vector3& goal) {
    transform().SetPosition(engine::Vector3::MoveTowards(transform().position(), goal,
                                                         currentMovementSpeed * engine::Time::fixedDeltaTime));
}

void Helicopter::FixedUpdate() {
    // The rotors stand still while a pump is assigned.
    if (!CanBeServed()) {
        if (propeller) rotorTurn_.TurnSelf(*propeller, engine::Vector3(0, 20, 0));
        if (smallPropeller) tailTurn_.TurnSelf(*smallPropeller, engine::Vector3(20, 0, 0));
    }
    // Nothing ever holds a helicopter up; a fresh start ramps up from standstill.
    if (!isMoving) ResetSpeed();
    isMoving = true;

    if (!isLeaving) {
        Level* level = Level::singleton.get();
        const engine::Vector3 at = transform().position();
        // Without terrain the ground is taken to be at height 0.
        const float ground = level && level->terrain ? level->terrain->transform().position().y : 0.0f;
        MoveTowards(engine::Vector3(at.x, ground, at.z));
        return;
    }
    if (engine::Vector3::Distance(transform().position(), startPosition_) <= 0.1f) {
        // The pad is cleared only if it still refers to this helicopter, so another one registered
        // there keeps its place.
        if (Helipad* pad = helipad.get(); pad && pad->currentHelicopter.get() == this) pad->currentHelicopter = nullptr;
        Destroy(&gameObject());
        return;
    }
    MoveTowards(startPosition_);
}

FORECOURT_TYPE(Helicopter, BaseVehicle) {
    t.Field("propeller", &Helicopter::propeller);
    t.Field("smallPropeller", &Helicopter::smallPropeller);
}

}  // namespace game
