#include "platform/math/Vector3.h"

#include <cassert>

#include "platform/math/VectorOps.h"

namespace engine {

namespace {

// Angle in radians between two unit vectors; atan2 keeps precision near 0 and 180 where acos loses it.
float RadiansBetween(Vector3 a, Vector3 b) {
    return Mathf::Atan2(Vector3::Cross(a, b).magnitude(), Vector3::Dot(a, b));
}

// Turns unit vector `from` by `radians` within the plane it shares with unit vector `to`.
Vector3 Turn(Vector3 from, Vector3 to, float radians) {
    Vector3 side = to - from * Vector3::Dot(from, to);
    const float sideLength = side.magnitude();
    // (Anti)parallel: every plane through `from` holds `to`, so any will do.
    side = sideLength > 1e-6f ? side / sideLength : Vector3::Perpendicular(from);
    return from * Mathf::Cos(radians) + side * Mathf::Sin(radians);
}

}  // namespace

Vector3 Vector3::normalized() const { return vector_ops::Normalized(*this); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-15f) return 0.0f;
    return RadiansBetween(from, to) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-30f) return zero;
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::Perpendicular(Vector3 v) {
    // Cross with whichever axis is far from parallel to v.
    const Vector3 helper = Mathf::Abs(v.x) < 0.9f * v.magnitude() ? right : up;
    return Cross(v, helper).normalized();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    return Turn(dirA, dirB, RadiansBetween(dirA, dirB) * t) * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    const float lengthA = current.magnitude();
    const float lengthB = target.magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dirA = current / lengthA;
    const Vector3 dirB = target / lengthB;
    const float angle = RadiansBetween(dirA, dirB);
    // A negative delta turns away, but no further than facing directly opposite.
    const float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    const Vector3 direction = step >= angle ? dirB : Turn(dirA, dirB, step);
    return direction * Mathf::MoveTowards(lengthA, lengthB, maxMagnitudeDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

}  // namespace engine
