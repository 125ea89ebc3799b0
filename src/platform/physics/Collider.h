#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ColliderSetting.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class Rigidbody;

// A shape attached to a GameObject. Tag and layer are the GameObject's. While enabled and
// active it takes part in trigger reports, queries and contacts; the world shape follows the
// transform (position, rotation and lossy scale).
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    ColliderSetting<bool> isTrigger = false;
    ColliderSetting<Vector3> center = Vector3{0, 0, 0};  // local offset of the shape

    // World-space axis-aligned box around the shape, as of now.
    Bounds bounds() const { return worldShape().Aabb(); }
    // The nearest enabled Rigidbody on this object or its ancestors, or null. Cached: found
    // again after a body is enabled or disabled or the hierarchy changes.
    Rigidbody* attachedRigidbody() const;
    // The shape in world space, as of now.
    virtual WorldShape worldShape() const = 0;
    // The local sizes the shape is made from (box size; radius, height, direction), so the
    // physics step can tell a resized collider from an unchanged one.
    virtual Vector3 dimensions() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    int systemIndex_ = -1;
    uint32_t serial_ = 0;  // registration order, renewed on each enable
    int pairs_ = 0;        // trigger pairs it is in; most colliders have none
    mutable Ref<Rigidbody> body_;
    mutable uint64_t bodyEpoch_ = 0;
};

}  // namespace engine
