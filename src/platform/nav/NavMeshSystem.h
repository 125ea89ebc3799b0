#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// Bakes the navmesh from the enabled surfaces and obstacles and runs the crowd. It joins the
// World while any navigation component is enabled and leaves with the last one, taking the
// mesh with it.
//
// The crowd steps in PreUpdate with the scaled frame time: agents move once per frame, so
// Update code and the physics step of the next frame see where they stand now, and a paused
// game (time scale 0) leaves them in place.
class NavMeshSystem final : public WorldSystem {
public:
    static NavMeshSystem& Get();

    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);

    void MarkDirty() { dirty_ = true; }
    // Bakes if something changed since the last bake; true when a mesh exists.
    bool EnsureBuilt();
    void Rebuild();
    bool built() const { return mesh_ != nullptr; }

    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance);

    // Agent requests.
    bool SetDestination(NavMeshAgent& a, const Vector3& target);
    void ResetPath(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const Vector3& position);
    Vector3 SteeringTarget(const NavMeshAgent& a) const;
    float RemainingDistance(const NavMeshAgent& a) const;
    bool PathPending(const NavMeshAgent& a) const;
    bool PathReady(const NavMeshAgent& a) const;
    Vector3 CorridorTarget(const NavMeshAgent& a) const;
    Vector3 Velocity(const NavMeshAgent& a) const;

    void PreUpdate() override;

    // Off makes every agent take part in every crowd update, to check agents left out while
    // at rest against ones that keep going.
    static inline bool restingAgentsSitOut = true;
    // Agent updates left out since the crowd was made, because the agent was at rest.
    int64_t updatesSatOut() const { return updatesSatOut_; }
    // For tests that look inside the crowd.
    dtCrowd* crowd() const { return crowd_.get(); }

private:
    struct CrowdDeleter { void operator()(dtCrowd* c) const; };
    struct QueryDeleter { void operator()(dtNavMeshQuery* q) const; };
    struct Rest;
    struct RestDeleter { void operator()(Rest* r) const; };

    NavMeshSystem();
    void Retain();
    void Release();
    void DropMesh();
    void RecreateCrowd(int capacity);
    bool Join(NavMeshAgent& a, const Vector3& at);
    void Leave(NavMeshAgent& a);
    bool RequestGoal(NavMeshAgent& a);
    // Nearest mesh point, searching wider and wider boxes up to the whole mesh.
    bool FindNearest(const Vector3& p, Vector3& out, uint64_t& ref) const;
    bool FindNearestWithin(const Vector3& p, const Vector3& halfExtents, Vector3& out, uint64_t& ref) const;
    void Steer(NavMeshAgent& a, float dt);
    void CheckArrival(NavMeshAgent& a);
    void Follow(NavMeshAgent& a, float dt);
    int StraightPath(const NavMeshAgent& a, float* points, int maxPoints) const;
    void UpdateCrowd(float dt);
    bool MaySitOut(int index, float dt) const;

    World* world_ = nullptr;
    int users_ = 0;
    bool dirty_ = true;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<NavMeshAgent*> agents_;
    NavMeshBuildSettings settings_;
    Vector3 meshMin_, meshMax_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int crowdCapacity_ = 0;
    std::unique_ptr<Rest, RestDeleter> rest_;
    int64_t updatesSatOut_ = 0;
};

}  // namespace engine
