#pragma once
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body moved by the physics step (dynamic) or only by code (kinematic). Colliders on this
// object and its children belong to it. Dynamic bodies fall under Physics::gravity and come
// to rest on the ground plane y = 0 and on static or kinematic colliders: no bounce, and
// friction stops them on the first supporting contact. A disabled Rigidbody counts as absent.
class Rigidbody final : public Behaviour {
public:
    // Reads and assigns like a bool. A new value is passed on to the physics step, so that it
    // need not look at every body's flag each step.
    class KinematicFlag {
    public:
        explicit KinematicFlag(Rigidbody& owner) : owner_(owner) {}
        KinematicFlag(const KinematicFlag&) = delete;
        // Scripts write the same value every step: only a new one costs a call.
        KinematicFlag& operator=(bool value) {
            if (value != value_) Set(value);
            return *this;
        }
        KinematicFlag& operator=(const KinematicFlag& o) { return *this = o.value_; }
        operator bool() const { return value_; }

    private:
        void Set(bool value);
        Rigidbody& owner_;
        bool value_ = false;
    };

    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    KinematicFlag isKinematic{*this};
    Vector3 velocity{0, 0, 0};         // units per second
    Vector3 angularVelocity{0, 0, 0};  // radians per second, world axes

    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body at the next physics step (kinematic bodies: the way to drive them
    // between steps; dynamic ones are placed there).
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // A dynamic body at rest on a support is skipped until it is pushed, moved or loses
    // its support.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp() { sleeping_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    int systemIndex_ = -1;
    PartVector<int> colliderEntries_;  // entries of its colliders, ascending
    uint32_t entriesVersion_ = 0;      // bumped when that list changes
    bool hasMove_ = false;
    bool hasTurn_ = false;
    bool sleeping_ = false;
    bool kinematicSeen_ = false;  // isKinematic as the last sync saw it
    bool integrates_ = false;     // dynamic and awake as this step began: it will be integrated
    // Listed in the physics step's lists of bodies: with a move, force or flip for the next
    // step; with a flip for the next sync; among the dynamic bodies.
    bool noted_ = false;
    bool flipListed_ = false;
    bool inDynamic_ = false;
    // While asleep: the support check passed and what it read is unchanged since.
    bool supportKnown_ = false;
    bool supportGround_ = false;
    uint32_t supportVersion_ = 0;
    uint64_t supportClock_ = 0;
    Bounds supportProbe_;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    Vector3 pendingAcceleration_;  // forces of this step, divided by mass
    Vector3 restPosition_;
};

}  // namespace engine
