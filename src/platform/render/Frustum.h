#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

// The six planes of a camera's view volume, normals pointing inwards.
struct Frustum {
    struct Plane {
        Vector3 normal;
        float distance = 0.0f;
        float SignedDistance(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    };
    Plane planes[6];  // left, right, bottom, top, near, far

    // From a GL clip matrix (projection * view): a point is inside when -w <= x, y, z <= w.
    static Frustum FromClipMatrix(const Matrix4x4& clip);
    // Conservative: a box straddling a plane counts as inside.
    bool Intersects(const Bounds& box) const;
    bool Contains(Vector3 point) const;
};

}  // namespace engine
