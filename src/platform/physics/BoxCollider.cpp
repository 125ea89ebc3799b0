/*
 * Turns the collider's local box into a world-space shape, applying the transform's scale,
 * position and rotation.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(BoxCollider, Collider) { t.Field("size", &BoxCollider::size).Unit("units"); }

WorldShape BoxCollider::worldShape() const {
    const Transform& tr = transform();
    const Vector3 s = tr.lossyScale();
    const Vector3& size = this->size;
    // Mirrored scale must not give negative half extents: size 2 with scale -3 gives 3.
    const Vector3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return WorldShape::Box(tr.TransformPoint(center), half, tr.rotation());
}

}  // namespace engine
