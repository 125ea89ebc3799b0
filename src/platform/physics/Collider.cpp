#include "platform/physics/Collider.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(Collider, Behaviour) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center).Unit("units");
}

Collider::Collider() { PhysicsSystem::Get().Retain(); }

Collider::~Collider() {
    PhysicsSystem& sys = PhysicsSystem::Get();
    if (systemIndex_ >= 0) sys.Unregister(this, true);
    sys.Release();
}

void Collider::OnEnable() { PhysicsSystem::Get().Register(this); }
void Collider::OnDisable() { PhysicsSystem::Get().Unregister(this, false); }

Rigidbody* Collider::attachedRigidbody() const {
    // Any change of the hierarchy or of a body's state may give it another one.
    const uint64_t epoch = PhysicsSystem::bodyEpoch + World::hierarchyChanges;
    // A body destroyed this frame is passed over at once, as the walk would.
    if (bodyEpoch_ != epoch || (body_.raw() && !body_)) {
        body_ = nullptr;
        for (const Transform* t = &transform(); t && !body_; t = t->parent())
            for (auto& comp : t->gameObject().components()) {
                // Rigidbody is final and its type record unique: comparing addresses is the
                // cast's answer, without its search.
                if (&typeid(*comp) != &typeid(Rigidbody)) continue;
                auto* rb = static_cast<Rigidbody*>(comp.get());
                if (rb->isActiveAndEnabled() && !rb->IsDestroyed()) {
                    body_ = rb;
                    break;
                }
            }
        bodyEpoch_ = epoch;
    }
    return body_.get();
}

}  // namespace engine
