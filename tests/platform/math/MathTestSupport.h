#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// Readable failure output for the math types (found by gtest through ADL).
namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
    PrintTo(q.eulerAngles(), os);
}

}  // namespace engine

// For results that legitimately carry more round-off than the 1e-5 built into operator==.
MATCHER_P2(IsNear, expected, tolerance, "") {
    const float distance = (arg - expected).magnitude();
    *result_listener << "distance " << distance;
    return distance <= tolerance;
}
