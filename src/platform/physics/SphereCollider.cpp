/*
 * Builds a sphere collider's world shape from its centre, radius and transform.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(SphereCollider, Collider) { t.Field("radius", &SphereCollider::radius).Unit("units"); }

WorldShape SphereCollider::worldShape() const {
    const Transform& tr = transform();
    const Vector3 s = tr.lossyScale();
    // Absolute values let mirrored axes count: scale (1, -3, 2) gives 3, so radius 0.5 becomes
    // 1.5.
    const float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return WorldShape::Sphere(tr.TransformPoint(center), std::fabs(radius) * k);
}

}  // namespace engine
