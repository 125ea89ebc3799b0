/*
 * Turns a clip matrix into six inward-facing planes and tests boxes and points against them. Both
 * tests reject on the first plane that has the shape wholly outside, so passing means no single
 * plane could rule it out.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromClipMatrix(const Matrix4x4& clip) {
    auto row = [&](int r) { return Plane{{clip(r, 0), clip(r, 1), clip(r, 2)}, clip(r, 3)}; };
    auto add = [](Plane a, Plane b, float sign) {
        return Plane{a.normal + b.normal * sign, a.distance + b.distance * sign};
    };
    const Plane w = row(3);
    Frustum f;
    for (int axis = 0; axis < 3; ++axis) {
        // The sum is at least 0 exactly when -w <= x, and the difference below when x <= w;
        // likewise for y and z.
        f.planes[axis * 2] = add(w, row(axis), 1.0f);
        f.planes[axis * 2 + 1] = add(w, row(axis), -1.0f);
    }
    // Unit normals so distances are in world units.
    for (Plane& p : f.planes) {
        const float len = p.normal.magnitude();
        // A plane without a direction is left undivided, which avoids NaNs.
        if (len > 0.0f) {
            p.normal /= len;
            p.distance /= len;
        }
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes) {
        // This is how far the box extends along the normal: normal (0.6, 0.8, 0) with extents (1,
        // 2, 3) gives 2.2, so a centre at -2 stays and one at -3 is rejected.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.SignedDistance(box.center) < -reach) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes)
        if (p.SignedDistance(point) < 0.0f) return false;
    return true;
}

}  // namespace engine
