#pragma once
#include <cmath>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // null when the ground plane was hit
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// Scene queries and global settings of the physics step.
//
// Queries see colliders as they were at the last synchronisation: each physics step (after
// dynamic bodies moved), and the first query after a frame or step that had none, or after
// colliders were enabled or disabled. Call SyncTransforms after moving colliders if a query
// in the same frame must see the move, or set autoSyncTransforms.
//
// Trigger reports: a pair of enabled colliders on active objects reports OnTriggerEnter when
// it starts overlapping and OnTriggerExit when it stops, if at least one collider is a trigger
// and (unless triggersNeedRigidbody is off) at least one of the two has an attached Rigidbody,
// kinematic ones included. Reports are collected during the physics step and delivered after
// it, to every enabled Behaviour on each collider's GameObject (and on its Rigidbody's
// GameObject when that is another one), with the other collider as the argument. A pair
// also leaves when either collider is disabled, deactivated or destroyed; the survivor gets
// the exit after the next physics step or at the end of the frame, whichever comes first,
// and a re-enabled collider enters again at the next step. Delivery order: pending exits,
// then the step's exits, then its enters, each by the colliders' registration order
// (the order in which they were enabled).
class Physics {
public:
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool triggersNeedRigidbody = true;
    static inline bool autoSyncTransforms = false;
    // Dynamic bodies rest on y = 0 and raycasts hit it (with a null collider).
    static inline bool groundPlane = true;
    static constexpr int AllLayers = ~0;

    // Enabled colliders (triggers included) overlapping the box, in registration order.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity,
                                             int layerMask = AllLayers);
    // The same, into `out` (cleared first), for callers that keep a list between queries.
    static void OverlapBox(std::vector<Collider*>& out, Vector3 center, Vector3 halfExtents,
                           Quaternion orientation = Quaternion::identity, int layerMask = AllLayers);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);
    // Nearest collider (triggers included) or ground hit along the ray within maxDistance.
    // Rays starting inside a collider do not hit it.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        int layerMask = AllLayers);

    // Moves the character that `self` belongs to (its Rigidbody's object, else its own) by
    // `delta`, stopped by non-trigger colliders of static objects and kinematic bodies in
    // `layerMask` and sliding along them. Only sideways pushes apply: floors and ceilings do
    // not block, so the vertical part of delta is applied as given. Returns the applied delta.
    static Vector3 MoveCharacter(Collider& self, Vector3 delta, int layerMask = AllLayers);

    // Brings every collider's world shape up to date for queries.
    static void SyncTransforms();
};

}  // namespace engine
