/*
 * Normalises a vector, steps one toward a target or caps its length, returning the result as a new
 * value.
 */
#pragma once

#include "platform/math/Mathf.h"

// Length-based operations shared by Vector2 and Vector3; V needs sqrMagnitude(), -, + and * / by float.
namespace engine::vector_ops {

template <class V>
V Normalized(V v) {
    const float length = Mathf::Sqrt(v.sqrMagnitude());
    // The cutoff also keeps a zero vector from being divided by zero.
    return length > 1e-5f ? v / length : V{};
}

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Equal points return early to avoid dividing by zero. A negative step must skip the squared
    // test: -2 squares to 4 and would wrongly snap to a target 1 away.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / Mathf::Sqrt(sqrLength) * maxLength;
}

}  // namespace engine::vector_ops
