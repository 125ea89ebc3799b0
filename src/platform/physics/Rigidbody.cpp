/*
 * Keeps a body's settings and pending requests and passes changes to the physics service; no
 * motion is computed here. Moves, turns and forces are stored in the body, and the service is told
 * of them only while systemIndex_ is not negative. Retain and Release span the object's whole
 * lifetime, while registration follows its enabled state and bumps bodyEpoch so that colliders
 * look for their body again.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

template <>
struct Serializer<Rigidbody::KinematicFlag> {
    static bool Read(Rigidbody::KinematicFlag& v, const Json& j, ReadContext& ctx) {
        // Read into a plain bool, then assigned once, so a changed value goes through
        // KinematicFlag's operator and reaches the physics service.
        bool value = v;
        const bool ok = Serializer<bool>::Read(value, j, ctx);
        v = value;
        return ok;
    }
    static Json Write(const Rigidbody::KinematicFlag& v, WriteContext& ctx) { return Serializer<bool>::Write(v, ctx); }
    static void Copy(Rigidbody::KinematicFlag& d, const Rigidbody::KinematicFlag& s, CloneContext&) { d = s; }
    static std::string Name() { return Serializer<bool>::Name(); }
};

FORECOURT_TYPE(Rigidbody, Behaviour) {
    t.Field("mass", &Rigidbody::mass).Unit("kg");
    t.Field("drag", &Rigidbody::drag).Unit("1/s");
    t.Field("angularDrag", &Rigidbody::angularDrag).Unit("1/s");
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("velocity", &Rigidbody::velocity).Unit("units/s");
    t.Field("angularVelocity", &Rigidbody::angularVelocity).Unit("rad/s");
}

Rigidbody::Rigidbody() {
    PhysicsSystem::Get().Retain();
    // Room for a vehicle's colliders now, while the body is being made, rather than in a
    // later step's sync.
    colliderEntries_.reserve(8);
}

Rigidbody::~Rigidbody() {
    PhysicsSystem& sys = PhysicsSystem::Get();
    // The service holds raw pointers to bodies, so one still registered must be taken out before
    // its memory goes.
    if (systemIndex_ >= 0) sys.Unregister(this);
    sys.Release();
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().Register(this);
    ++PhysicsSystem::bodyEpoch;
}

void Rigidbody::OnDisable() {
    PhysicsSystem::Get().Unregister(this);
    ++PhysicsSystem::bodyEpoch;
}

void Rigidbody::KinematicFlag::Set(bool value) {
    value_ = value;
    if (owner_.systemIndex_ >= 0) PhysicsSystem::Get().KinematicChanged(owner_);
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 target) {
    movePosition_ = target;
    hasMove_ = true;
    if (systemIndex_ >= 0) PhysicsSystem::Get().Note(*this);
}

void Rigidbody::MoveRotation(Quaternion target) {
    moveRotation_ = target;
    hasTurn_ = true;
    if (systemIndex_ >= 0) PhysicsSystem::Get().Note(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Keeps the division finite for a zero or negative mass: force 3 on mass 0 gives 3,000,000.
    const float m = std::max(mass, 1e-6f);
    // The first two modes add up in pendingAcceleration_; the others change velocity at once:
    // impulse 10 on mass 2 adds 5.
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
    sleeping_ = false;
    if (systemIndex_ >= 0) PhysicsSystem::Get().Note(*this);
}

}  // namespace engine
