/*
 * Supplies the Vector2 operations that need a square root or a clamp. Normalising, stepping and
 * length limiting go to the vector_ops helpers, which Vector3 uses too, so a change there affects
 * both types.
 */
#include "platform/math/Vector2.h"

#include "platform/math/VectorOps.h"

namespace engine {

float Vector2::magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const { return vector_ops::Normalized(*this); }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
// Clamping t keeps the result on the segment from a to b.
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

}  // namespace engine
