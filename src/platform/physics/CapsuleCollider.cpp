/*
 * Registers the capsule's fields and derives its world shape, a core segment with a radius, afresh
 * from the fields and the transform on each call.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(CapsuleCollider, Collider) {
    t.Field("radius", &CapsuleCollider::radius).Unit("units");
    t.Field("height", &CapsuleCollider::height).Unit("units");
    t.Field("direction", &CapsuleCollider::direction).Doc("0 = x, 1 = y, 2 = z");
}

WorldShape CapsuleCollider::worldShape() const {
    const Transform& tr = transform();
    const Vector3 s = tr.lossyScale();
    const int axis = std::clamp(direction.get(), 0, 2);
    const float along = std::fabs(s[axis]);
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    const float r = std::fabs(radius) * across;
    // The caps take r off each end: radius 0.5 and height 2 at scale 1 leave 0.5, while height 0.8
    // gives -0.1, clamped to 0 so both ends meet.
    const float halfCore = std::max(0.0f, std::fabs(height) * along * 0.5f - r);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    const Vector3 dir = tr.rotation() * localAxis;
    const Vector3 c = tr.TransformPoint(center);
    return WorldShape::Capsule(c - dir * halfCore, c + dir * halfCore, r);
}

}  // namespace engine
