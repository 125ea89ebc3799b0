#pragma once
#include <cstdint>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// A collider's shape in world space. Spheres and capsules are both "rounded segments"
// (a sphere is a segment of zero length), so every pair test reduces to three cases:
// round-round, round-box and box-box.
struct WorldShape {
    enum class Kind : uint8_t { Box, Round };

    // What a pair test of two boxes reads comes first, within one cache line.
    Kind kind = Kind::Box;
    bool aligned = false;    // a box whose axes are exactly the world's
    bool unitAxes = true;    // a box whose axes are unit length and square to within 1e-5
    Vector3 center;          // box centre, or the segment's midpoint
    Vector3 axis[3] = {Vector3::right, Vector3::up, Vector3::forward};  // box orientation, unit
    Vector3 half;            // box half extents along axis[]
    Vector3 a, b;            // segment ends of a round shape
    float radius = 0.0f;

    static WorldShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);
    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);

    Bounds Aabb() const;
    WorldShape Translated(Vector3 offset) const;
};

namespace shape {

// True when the shapes touch or overlap; `push` then moves `s` out of `o` by the shortest
// way found (approximate for capsules passing through boxes) and `depth` is its length.
bool Penetration(const WorldShape& s, const WorldShape& o, Vector3& push, float& depth);
bool Overlaps(const WorldShape& s, const WorldShape& o);
// Two boxes by all fifteen separating axes, without the shortcuts Overlaps takes first.
bool BoxesTouchByAxes(const WorldShape& s, const WorldShape& o);

// Distance along the unit direction `dir` at which the ray from `origin` enters the shape;
// false when it misses or starts inside.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal);

}  // namespace shape
}  // namespace engine
