/*
 * Solves the launch speed for a fixed angle from the range formula speed² = distance * g / sin(2 *
 * angle). The height difference is first turned into extra horizontal distance.
 */
#include "economy/Ballistics.h"

#include <cmath>

#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

Vector3 BallisticVelocity(const Vector3& from, const Vector3& destination, float angle) {
    Vector3 dir(destination.x - from.x, 0.0f, destination.z - from.z);
    float d = dir.magnitude();
    float a = angle * 0.017453292f;
    float t = std::tan(a);
    // Raising y by d * tan(a) tilts the flat direction to the launch angle, so normalizing it
    // later gives a unit launch direction.
    dir.y = d * t;
    float g = engine::Physics::gravity.magnitude();
    float s2a = std::sin(2.0f * a);
    // A destination 2 units higher at 45 degrees counts as 2 units further away, one 2 units lower
    // as 2 units nearer. The zero test avoids dividing by a flat angle's tangent.
    float dPrime = t != 0.0f ? d + (destination.y - from.y) / t : d;
    float radicand = s2a != 0.0f ? dPrime * g / s2a : -1.0f;
    // The negated comparison also catches NaN, which fails every ordering test. With a distance of
    // 10, gravity 10 and 45 degrees the radicand is 100 and the speed 10; a sine of zero ends in
    // speed zero.
    if (!(radicand >= 0.0f) || !std::isfinite(radicand)) radicand = s2a != 0.0f ? std::fabs(d * g / s2a) : 0.0f;
    float speed = std::sqrt(radicand);
    return dir.normalized() * speed;
}

}  // namespace game
