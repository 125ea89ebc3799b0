#pragma once
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

// Walks its object along the navmesh toward a destination, avoiding other agents. Movement
// happens once per frame before Update; the transform follows the agent. Moving the
// transform by hand teleports the agent there.
class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;            // units per second
    float angularSpeed = 120.0f;   // degrees per second, when updateRotation
    float acceleration = 8.0f;     // units per second squared, also used to brake
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;    // turn toward the movement

    ~NavMeshAgent() override;
    void OnEnable() override;
    void OnDisable() override;

    // Heads for the reachable point nearest to target. False when the agent is not on a
    // navmesh or there is no mesh at all.
    bool SetDestination(const Vector3& target);
    // The point the agent is heading for (the reachable one); its position when it has none.
    Vector3 destination() const;
    // Stopping brakes the agent but keeps its path; resuming continues along it.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped) { stopped_ = stopped; }
    // The next corner of the path; the position when there is no path.
    Vector3 steeringTarget() const;
    // Length of the path still to walk; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    Vector3 velocity() const;
    // Moves the agent to the mesh point nearest position, keeping its destination.
    bool Warp(const Vector3& position);
    void ResetPath();

private:
    friend class NavMeshSystem;
    Vector3 position() const;

    int crowdIndex_ = -1;
    bool registered_ = false;
    bool stopped_ = false;
    bool hasGoal_ = false;
    bool arrived_ = false;
    Vector3 requested_{0, 0, 0};  // as asked, re-snapped after a re-bake
    Vector3 goal_{0, 0, 0};       // nearest mesh point to requested_
    uint64_t goalRef_ = 0;
    Vector3 written_{0, 0, 0};    // last position given to the transform
};

}  // namespace engine
