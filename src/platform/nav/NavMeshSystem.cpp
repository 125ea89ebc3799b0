/*
 * Bakes one navmesh from the registered surfaces and obstacles and moves the registered agents
 * over it with a Detour crowd. Changes to surfaces or obstacles set dirty_, and the next
 * EnsureBuilt replaces mesh, query and crowd together and joins the agents again, so crowd indices
 * do not outlive a bake. In a frame, PreUpdate first settles membership and agents moved by hand,
 * then runs Steer, UpdateCrowd, CheckArrival and Follow, the last of which writes crowd positions
 * back to the transforms. UpdateCrowd leaves out agents whose update is known to change nothing
 * but two timers.
 */
#include "platform/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"

namespace engine {

// The lookup functions hand polygon refs around as uint64_t and RequestGoal casts them back to
// dtPolyRef, so a wider ref would lose bits on the way.
static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t));

namespace {

// Closer than this to its stopping point an agent counts as arrived; pushed further than
// kResumeSlack away it walks back.
constexpr float kArriveSlack = 0.02f;
constexpr float kResumeSlack = 0.1f;
constexpr int kMaxStraightPath = 64;
constexpr int kQueryNodes = 4096;
constexpr int kMinCrowdCapacity = 64;
constexpr unsigned char kMoveFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Lets a Vector3 go straight into Detour calls that take const float*. The pointer leads into the
// F3 itself, so a temporary one is good just until the end of the call expression.
struct F3 {
    float v[3];
    explicit F3(const Vector3& p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
};
Vector3 ToVector(const float* f) { return {f[0], f[1], f[2]}; }

// Starts from zeroed params, which leaves the obstacle avoidance type at 0, the slot that
// RecreateCrowd tunes. Steer calls this again each frame, so changes to the agent's radius or
// speed reach the crowd without a rejoin.
dtCrowdAgentParams BaseParams(NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    // The crowd divides by the radius when slowing down near the goal.
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    // Both ranges grow with the clamped radius: 0.5 gives 6 and 15, and a radius of 0 still gives
    // 0.12 and 0.3. MaySitOut relies on the first one to tell whether two agents can affect each
    // other.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = kMoveFlags;
    p.userData = &a;
    return p;
}

Vector3 PlacementExtents(const NavMeshAgent& a) {
    // Half sizes of the search box. Radius 0.5 and height 2 give 2 each way; radius 1 widens the
    // sides to 4. An agent with no mesh inside this box does not join the crowd.
    float side = std::max(2.0f, a.radius * 4.0f);
    return {side, std::max(2.0f, a.height), side};
}

// Length along the corners to the end of the path, or -1 while the end is not among them.
float DistanceToEnd(const dtCrowdAgent& ag) {
    // The crowd keeps just the next few corners, so on a long path the last one lacks the end
    // flag. Callers test for a negative result, because 0 is a real answer: standing on the end.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
    float d = dtVdist2D(ag.npos, ag.cornerVerts);
    for (int i = 1; i < ag.ncorners; ++i) d += dtVdist2D(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    return d;
}

// ---- agents at rest ---------------------------------------------------------------------
//
// Staff spend much of their time standing still, and a crowd update costs about as much for
// a standing agent as for a walking one. An update that leaves an agent exactly as it found
// it, but for two timers, does so again whenever the agent is in that state, no other agent
// is within either one's neighbour range and neither timer reaches the point where the crowd
// acts on it. Such an agent is left out of the next update (inactive for its length),
// and its timers are moved on as the update would have moved them.

// The crowd's own thresholds for the timers it acts on.
constexpr float kOptimizeTopologyAfter = 0.5f;
constexpr float kReplanAfter = 1.0f;
constexpr int kReplanLookahead = 10;
// Its neighbour search gathers at most this many agents: with more, one left out could let
// another in.
constexpr int kNeighbourGather = 32;

using AgentBytes = unsigned char[sizeof(dtCrowdAgent)];

const unsigned char* BytesOf(const dtCrowdAgent& ag) { return reinterpret_cast<const unsigned char*>(&ag); }

size_t OffsetOf(const dtCrowdAgent& ag, const float& field) {
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&field) - BytesOf(ag));
}

float FloatAt(const unsigned char* bytes, size_t offset) {
    float f;
    std::memcpy(&f, bytes + offset, sizeof f);
    return f;
}

// Compares bits, not values: 0 and -0 differ, and a NaN equals itself. The rest logic needs exact
// repetition, so a tolerance would not do.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Everything but the two timers, bit for bit, and the corridor's polygons.
bool SameButTimers(const dtCrowdAgent& ag, const unsigned char* seen, const std::vector<dtPolyRef>& seenPath) {
    const unsigned char* now = BytesOf(ag);
    // The comparison runs over the three spans around the two timers; sorting the offsets makes it
    // independent of which timer comes first in the struct. The corridor's polygons sit in a
    // separate buffer, of which these bytes hold just the pointer, so the path is compared on its
    // own.
    size_t a = OffsetOf(ag, ag.topologyOptTime), b = OffsetOf(ag, ag.targetReplanTime);
    if (a > b) std::swap(a, b);
    const size_t f = sizeof(float);
    if (std::memcmp(now, seen, a) != 0 || std::memcmp(now + a + f, seen + a + f, b - a - f) != 0 ||
        std::memcmp(now + b + f, seen + b + f, sizeof(dtCrowdAgent) - b - f) != 0)
        return false;
    const int n = ag.corridor.getPathCount();
    return static_cast<size_t>(n) == seenPath.size() &&
           (n == 0 || std::memcmp(ag.corridor.getPath(), seenPath.data(), seenPath.size() * sizeof(dtPolyRef)) == 0);
}

bool FollowsPath(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// The timers of a walking agent after one more update: the replan timer always goes on, the
// topology timer while the agent follows a path the crowd may shorten.
void NextTimers(const dtCrowdAgent& ag, float topology, float replan, float dt, float& nextTopology,
                float& nextReplan) {
    nextReplan = replan + dt;
    nextTopology = FollowsPath(ag) && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) ? topology + dt : topology;
}

// Neither timer makes the next update act on the agent.
bool TimersQuiet(const dtCrowdAgent& ag, float dt) {
    float topology, replan;
    NextTimers(ag, ag.topologyOptTime, ag.targetReplanTime, dt, topology, replan);
    // With dt 0.02 a topology timer at 0.49 would reach 0.51, past the 0.5 threshold, so the agent
    // has to take part in that update.
    if (FollowsPath(ag) && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) && topology >= kOptimizeTopologyAfter)
        return false;
    // A replan needs all of these at once: a valid target, more than a second on the timer, a
    // corridor shorter than the lookahead, and one that ends somewhere other than the target
    // polygon.
    return !(ag.targetState == DT_CROWDAGENT_TARGET_VALID && replan > kReplanAfter &&
             ag.corridor.getPathCount() < kReplanLookahead && ag.corridor.getLastPoly() != ag.targetRef);
}

}  // namespace

// What is known about each crowd slot at rest. The agent states are kept as raw bytes and used
// just for comparison; they are not live dtCrowdAgent objects and own nothing, which is why the
// path is copied separately.
struct NavMeshSystem::Rest {
    struct Agent {
        alignas(dtCrowdAgent) AgentBytes seen;  // before the update under way
        std::vector<dtPolyRef> seenPath;
        // A state an update was seen to leave as it was, timers aside: the agent may sit out
        // whenever it is back in it (after a repeated request, say).
        alignas(dtCrowdAgent) AgentBytes still;
        std::vector<dtPolyRef> stillPath;
        float dt = 0.0f;  // of that update
        bool known = false;
        bool out = false;     // left out of the update under way
        bool looked = false;  // seen holds its state before that update
    };
    std::vector<Agent> agents;  // by crowd index
};

// The deleters live here because the header only forward-declares these types. Detour objects must
// go back through the dtFree call that matches their dtAlloc.
void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }
void NavMeshSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavMeshSystem::RestDeleter::operator()(Rest* r) const { delete r; }

NavMeshSystem::NavMeshSystem() = default;

NavMeshSystem& NavMeshSystem::Get() {
    static NavMeshSystem system;
    return system;
}

// ---- membership ---------------------------------------------------------------------------

void NavMeshSystem::Retain() {
    // Surfaces, obstacles and agents share one count, and just the step from 0 to 1 joins the
    // World. Each Add must be paired with one Remove, or the system leaves too early or stays on.
    if (users_++ > 0) return;
    world_ = &World::current();
    world_->AddSystem(this);
    dirty_ = true;
}

void NavMeshSystem::Release() {
    if (--users_ > 0) return;
    // The World may be gone or replaced by the time the last component leaves, so it is touched
    // only if it is still the one that was joined.
    if (world_ && World::instance() == world_) world_->RemoveSystem(this);
    world_ = nullptr;
    DropMesh();
}

void NavMeshSystem::AddSurface(NavMeshSurface* s) {
    surfaces_.push_back(s);
    dirty_ = true;
    Retain();
}

void NavMeshSystem::RemoveSurface(NavMeshSurface* s) {
    std::erase(surfaces_, s);
    dirty_ = true;
    Release();
}

void NavMeshSystem::AddObstacle(NavMeshObstacle* o) {
    obstacles_.push_back(o);
    dirty_ = true;
    Retain();
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle* o) {
    std::erase(obstacles_, o);
    dirty_ = true;
    Release();
}

void NavMeshSystem::AddAgent(NavMeshAgent* a) {
    agents_.push_back(a);
    Retain();
    // While a bake is due there is no point in joining the old crowd: the rebuild makes a new one
    // and adds every listed agent.
    if (crowd_ && !dirty_) Join(*a, a->position());
}

void NavMeshSystem::RemoveAgent(NavMeshAgent* a) {
    // Leaving needs the crowd, and Release may destroy it, so Leave comes first and Release last.
    Leave(*a);
    std::erase(agents_, a);
    Release();
}

// ---- baking -------------------------------------------------------------------------------

void NavMeshSystem::DropMesh() {
    // The crowd and the query hold pointers into the mesh, so they are destroyed before it.
    // Resetting the agents' indices then keeps them from pointing into a crowd that no longer
    // exists.
    crowd_.reset();
    rest_.reset();
    query_.reset();
    mesh_.reset();
    crowdCapacity_ = 0;
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dirty_ = true;
}

bool NavMeshSystem::EnsureBuilt() {
    if (dirty_) Rebuild();
    return mesh_ != nullptr;
}

void NavMeshSystem::Rebuild() {
    DropMesh();
    // DropMesh has just set the flag again. Clearing it before the early returns means an empty or
    // failed bake is not retried each frame, but only once something changes.
    dirty_ = false;
    if (surfaces_.empty()) return;

    NavMeshBuildInput in;
    in.settings = surfaces_.front()->settings();
    for (NavMeshSurface* s : surfaces_) {
        Vector3 c[4];
        s->TopCorners(c);
        int base = static_cast<int>(in.vertices.size());
        in.vertices.insert(in.vertices.end(), c, c + 4);
        // Two triangles per surface, offset by the vertices already there: the second surface has
        // base 4 and yields 4-5-6 and 4-6-7.
        in.triangles.insert(in.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (NavMeshObstacle* o : obstacles_) in.cutouts.push_back(o->cutout());

    std::string error;
    mesh_ = NavMeshBuilder::BuildKept(in, &error);
    if (!mesh_) {
        Debug::LogWarning("NavMesh: " + error);
        return;
    }
    settings_ = in.settings;
    // The cast picks the const overload of getTile, the public one. The bounds of this tile are
    // what FindNearest later uses to size its widest search.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_.get())->getTile(0);
    meshMin_ = ToVector(tile->header->bmin);
    meshMax_ = ToVector(tile->header->bmax);
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Debug::LogError("NavMesh: query init failed");
        DropMesh();
        // DropMesh marked the mesh dirty; undone here so that the failure is not repeated and
        // logged on each EnsureBuilt.
        dirty_ = false;
        return;
    }
    // Room for twice the present agents, at least 64: 10 agents get 64 slots, 40 get 80. Join
    // doubles it when it runs out.
    RecreateCrowd(std::max(kMinCrowdCapacity, static_cast<int>(agents_.size()) * 2));
}

// ---- crowd --------------------------------------------------------------------------------

void NavMeshSystem::RecreateCrowd(int capacity) {
    // The crowd sizes its internal search structures by the largest radius it is told of, so the
    // listed agents are included and not just the bake's own radius.
    float maxRadius = std::max(0.5f, settings_.agentRadius);
    for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, maxRadius, mesh_.get())) {
        Debug::LogError("NavMesh: crowd init failed");
        crowd_.reset();
        return;
    }
    crowdCapacity_ = capacity;
    rest_.reset(new Rest);
    rest_->agents.resize(static_cast<size_t>(capacity));
    updatesSatOut_ = 0;
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoid);

    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    // An agent too far from the mesh is passed over here with index -1, and PreUpdate tries it
    // again each frame. Those that join get their goal requested anew, as a new crowd knows
    // nothing of earlier targets.
    for (NavMeshAgent* a : agents_) {
        if (a->IsDestroyed() || !Join(*a, a->position())) continue;
        if (a->hasGoal_) RequestGoal(*a);
    }
}

bool NavMeshSystem::Join(NavMeshAgent& a, const Vector3& at) {
    if (!crowd_) return false;
    Vector3 p;
    uint64_t ref = 0;
    if (!FindNearestWithin(at, PlacementExtents(a), p, ref)) return false;
    dtCrowdAgentParams params = BaseParams(a);
    int idx = crowd_->addAgent(F3(p), &params);
    if (idx < 0) {
        // Full: a bigger crowd re-adds everyone, this agent included.
        RecreateCrowd(crowdCapacity_ * 2);
        // RecreateCrowd has already run Join for this agent through agents_, so its index tells
        // whether that worked.
        return a.crowdIndex_ >= 0;
    }
    a.crowdIndex_ = idx;
    // A slot can be reused, and the still state recorded there belongs to its former agent.
    rest_->agents[static_cast<size_t>(idx)].known = false;
    a.arrived_ = false;
    // Remembered as the position the system itself set. PreUpdate takes a difference between this
    // and the transform as a move by hand.
    a.written_ = p;
    a.transform().SetPosition(p);
    return true;
}

void NavMeshSystem::Leave(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) {
        crowd_->removeAgent(a.crowdIndex_);
        rest_->agents[static_cast<size_t>(a.crowdIndex_)].known = false;
    }
    a.crowdIndex_ = -1;
}

bool NavMeshSystem::FindNearestWithin(const Vector3& p, const Vector3& halfExtents, Vector3& out,
                                      uint64_t& ref) const {
    if (!query_) return false;
    dtQueryFilter filter;
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(F3(p), F3(halfExtents), &filter, &found, nearest)) || !found)
        return false;
    out = ToVector(nearest);
    ref = found;
    return true;
}

bool NavMeshSystem::FindNearest(const Vector3& p, Vector3& out, uint64_t& ref) const {
    if (FindNearestWithin(p, {2, 4, 2}, out, ref) || FindNearestWithin(p, {10, 10, 10}, out, ref)) return true;
    // Reaches past the far side of the mesh on each axis. With the mesh from 0 to 10 and p at 30,
    // the larger of 30 and -20 plus 1 gives 31, so the box spans -1 to 61.
    Vector3 far = Vector3::Max(p - meshMin_, meshMax_ - p) + Vector3::one;
    return FindNearestWithin(p, far, out, ref);
}

bool NavMeshSystem::RequestGoal(NavMeshAgent& a) {
    Vector3 goal;
    uint64_t ref = 0;
    // The goal is snapped to the mesh from requested_, the point as asked for, so a rebuilt mesh
    // gets a fresh snap instead of one taken from the old mesh. On failure goal_ and goalRef_ keep
    // their former values.
    if (!crowd_ || a.crowdIndex_ < 0 || !FindNearest(a.requested_, goal, ref)) return false;
    if (!crowd_->requestMoveTarget(a.crowdIndex_, static_cast<dtPolyRef>(ref), F3(goal))) return false;
    a.goal_ = goal;
    a.goalRef_ = ref;
    a.arrived_ = false;
    return true;
}

// ---- agent requests -----------------------------------------------------------------------

bool NavMeshSystem::SetDestination(NavMeshAgent& a, const Vector3& target) {
    if (!a.isActiveAndEnabled() || a.IsDestroyed() || !EnsureBuilt()) return false;
    if (a.crowdIndex_ < 0 && !Join(a, a.position())) return false;
    // RequestGoal reads requested_, so it must be set first. It is put back on failure, so that a
    // later rejoin still heads for the last accepted destination.
    const Vector3 previous = a.requested_;
    a.requested_ = target;
    if (!RequestGoal(a)) {
        a.requested_ = previous;
        return false;
    }
    a.hasGoal_ = true;
    return true;
}

void NavMeshSystem::ResetPath(NavMeshAgent& a) {
    a.hasGoal_ = false;
    a.arrived_ = false;
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->resetMoveTarget(a.crowdIndex_);
}

bool NavMeshSystem::Warp(NavMeshAgent& a, const Vector3& position) {
    if (!a.isActiveAndEnabled() || a.IsDestroyed() || !EnsureBuilt() || !crowd_) return false;
    Vector3 p;
    uint64_t ref = 0;
    if (!FindNearestWithin(position, PlacementExtents(a), p, ref)) return false;
    Leave(a);
    // The transform is moved before joining because a full crowd is recreated inside Join, and
    // that path places agents by their transform, not by the point passed in.
    a.transform().SetPosition(p);
    if (!Join(a, p)) return false;
    // Leaving and joining gave the agent a new crowd entry without a target, so the goal has to be
    // asked for again.
    if (a.hasGoal_) RequestGoal(a);
    return true;
}

bool NavMeshSystem::PathReady(const NavMeshAgent& a) const {
    return crowd_ && a.crowdIndex_ >= 0 && a.hasGoal_ &&
           crowd_->getAgent(a.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshSystem::PathPending(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasGoal_) return false;
    unsigned char s = crowd_->getAgent(a.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vector3 NavMeshSystem::CorridorTarget(const NavMeshAgent& a) const {
    return PathReady(a) ? ToVector(crowd_->getAgent(a.crowdIndex_)->corridor.getTarget()) : a.goal_;
}

Vector3 NavMeshSystem::Velocity(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return Vector3::zero;
    return ToVector(crowd_->getAgent(a.crowdIndex_)->vel);
}

int NavMeshSystem::StraightPath(const NavMeshAgent& a, float* points, int maxPoints) const {
    // Requires a joined agent and a corridor; the callers here check PathReady first. The path
    // starts at the crowd's position, so the first point is the agent itself.
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const dtPathCorridor& c = ag->corridor;
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), points,
                                                nullptr, nullptr, &n, maxPoints)))
        return 0;
    return n;
}

Vector3 NavMeshSystem::SteeringTarget(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !a.hasGoal_) return a.position();
    if (!PathReady(a)) return a.goal_;
    float pts[3 * 3];
    int n = StraightPath(a, pts, 3);
    // Point 0 is where the agent stands, so the next corner is point 1, at floats 3 to 5.
    if (n >= 2) return ToVector(&pts[3]);
    return CorridorTarget(a);
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& a) const {
    if (a.crowdIndex_ < 0 || !a.hasGoal_) return 0.0f;
    if (!PathReady(a)) return Vector3::Distance(a.position(), a.goal_);
    float pts[kMaxStraightPath * 3];
    int n = StraightPath(a, pts, kMaxStraightPath);
    if (n == 0) return Vector3::Distance(a.position(), CorridorTarget(a));
    float d = 0.0f;
    for (int i = 1; i < n; ++i) d += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    // A full buffer may mean the path was cut off, so the rest is estimated as a straight line to
    // the target. If the path happened to end there, this adds about nothing.
    if (n == kMaxStraightPath) d += dtVdist(&pts[(n - 1) * 3], crowd_->getAgent(a.crowdIndex_)->corridor.getTarget());
    return d;
}

bool NavMeshSystem::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    if (maxDistance < 0.0f || !EnsureBuilt()) return false;
    Vector3 p;
    uint64_t ref = 0;
    if (!FindNearestWithin(point, {maxDistance, maxDistance, maxDistance}, p, ref)) return false;
    float d = Vector3::Distance(point, p);
    // The search covers a box, whose corners lie farther out than maxDistance: with 1, a point
    // offset by 0.9 on two axes is about 1.27 away and is refused.
    if (d > maxDistance) return false;
    hit = NavMeshHit{p, d, true};
    return true;
}

// ---- frame --------------------------------------------------------------------------------

// The crowd walks at maxSpeed and scales it down by distance / (2 * radius) within that range
// of the end. The speed handed over here brakes with the agent's own acceleration instead
// (never stepping past the stopping point) and undoes the crowd's slowdown.
void NavMeshSystem::Steer(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    dtCrowdAgentParams p = BaseParams(a);
    bool halt = a.stopped_ || !a.hasGoal_ || a.arrived_;
    const float toEnd = DistanceToEnd(*ag);
    if (!halt && ag->targetState == DT_CROWDAGENT_TARGET_VALID && toEnd >= 0.0f) {
        const float left = std::max(0.0f, toEnd - a.stoppingDistance);
        // The smallest of top speed, the speed that acceleration can still brake from, and the
        // speed that covers the rest in one frame. With acceleration 8, left 0.25, dt 0.02 and top
        // speed 3.5, these are 2 and 12.5 against 3.5, so want is 2.
        const float want = std::min({p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * left), left / dt});
        const float slow = std::min(1.0f, dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) / (2.0f * p.radius));
        // At radius 0.5 and 0.25 from the end the crowd scales by 0.25, so a wanted speed of 2 is
        // handed over as 8. The floor avoids dividing by zero on the last corner itself.
        p.maxSpeed = want / std::max(slow, 1e-3f);
        // Velocity sampling spans maxSpeed; once it is inflated the samples are too coarse.
        if (slow < 1.0f) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    if (halt) {
        p.maxSpeed = 0.0f;
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

void NavMeshSystem::CheckArrival(NavMeshAgent& a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    // The agent's corners are meaningful only with a valid path, so arrival is not judged while a
    // request is pending.
    if (!a.hasGoal_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const float toEnd = DistanceToEnd(*ag);
    if (toEnd < 0.0f) return;
    const float left = toEnd - a.stoppingDistance;
    if (!a.arrived_ && left <= kArriveSlack) {
        a.arrived_ = true;
        // All three velocities are cleared so the agent stops dead, without easing out or resuming
        // from the last plan. Follow runs next, sees no speed and leaves the rotation alone.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    } else if (a.arrived_ && left > kResumeSlack) {
        a.arrived_ = false;
    }
}

void NavMeshSystem::Follow(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    a.written_ = ToVector(ag->npos);
    t.SetPosition(a.written_);
    if (!a.updateRotation) return;
    Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
    // Below a speed of 0.01 the direction is mostly noise, and at zero there is none to look
    // along.
    if (flat.sqrMagnitude() < 1e-4f) return;
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), a.angularSpeed * dt));
}

bool NavMeshSystem::MaySitOut(int index, float dt) const {
    const Rest::Agent& r = rest_->agents[static_cast<size_t>(index)];
    // The recorded update proves stillness just for its own length, so a different frame time,
    // even by one bit, sends the agent back into the crowd.
    if (!r.known || !SameFloat(r.dt, dt)) return false;
    const dtCrowdAgent& ag = *crowd_->getAgent(index);
    // Known states are still ones, so a moving agent is not in one.
    if (ag.vel[0] != 0.0f || ag.vel[1] != 0.0f || ag.vel[2] != 0.0f) return false;
    if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING || ag.nneis != 0) return false;
    // Pending requests are worked on by the crowd's update, so just the settled states, no target
    // or a valid one, may sit out.
    if (ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    if (!SameButTimers(ag, r.still, r.stillPath) || !TimersQuiet(ag, dt)) return false;
    // Out of each other's neighbour range, worked out as the crowd's search does.
    for (const NavMeshAgent* other : agents_) {
        if (other->crowdIndex_ < 0 || other->crowdIndex_ == index) continue;
        const dtCrowdAgent& o = *crowd_->getAgent(other->crowdIndex_);
        if (!o.active) continue;
        float d[3];
        dtVsub(d, o.npos, ag.npos);
        d[1] = 0.0f;
        // The larger range counts because leaving this agent out would also hide it from the
        // other. Radii 0.5 and 1 give ranges 6 and 12, so the two must be more than 12 apart.
        const float range = std::max(ag.params.collisionQueryRange, o.params.collisionQueryRange);
        // Written as a negation so that a NaN distance counts as near and keeps the agent in the
        // update.
        if (!(dtVlenSqr(d) > dtSqr(range))) return false;
    }
    return true;
}

void NavMeshSystem::UpdateCrowd(float dt) {
    std::vector<Rest::Agent>& rest = rest_->agents;
    auto eachJoined = [&](auto&& f) {
        for (const NavMeshAgent* a : agents_)
            if (a->crowdIndex_ >= 0)
                f(a->crowdIndex_, rest[static_cast<size_t>(a->crowdIndex_)], *crowd_->getEditableAgent(a->crowdIndex_));
    };
    int joined = 0;
    eachJoined([&](int, Rest::Agent&, dtCrowdAgent&) { ++joined; });
    const bool sitOut = restingAgentsSitOut && joined <= kNeighbourGather;
    // All decisions are made before any agent is switched off, because MaySitOut skips inactive
    // agents and each should be weighed against the full set.
    eachJoined([&](int index, Rest::Agent& r, dtCrowdAgent&) { r.out = sitOut && MaySitOut(index, dt); });
    eachJoined([&](int, Rest::Agent& r, dtCrowdAgent& ag) {
        if (r.out) {
            ag.active = false;
            return;
        }
        // A moving agent is not worth a look: its update moves it on.
        r.looked = sitOut && ag.vel[0] == 0.0f && ag.vel[1] == 0.0f && ag.vel[2] == 0.0f;
        if (!r.looked) return;
        std::memcpy(r.seen, BytesOf(ag), sizeof r.seen);
        r.seenPath.assign(ag.corridor.getPath(), ag.corridor.getPath() + ag.corridor.getPathCount());
    });
    crowd_->update(dt, nullptr);
    eachJoined([&](int, Rest::Agent& r, dtCrowdAgent& ag) {
        if (r.out) {
            ag.active = true;
            // The old timers go in by value and the new ones come out by reference, so the same
            // fields can serve as both.
            NextTimers(ag, ag.topologyOptTime, ag.targetReplanTime, dt, ag.topologyOptTime, ag.targetReplanTime);
            r.out = false;
            ++updatesSatOut_;
            return;
        }
        // An update in which nobody may sit out also drops what was known, so agents have to be
        // seen still again.
        if (!sitOut) r.known = false;
        if (!r.looked || ag.state != DT_CROWDAGENT_STATE_WALKING || !SameButTimers(ag, r.seen, r.seenPath)) return;
        float topology, replan;
        NextTimers(ag, FloatAt(r.seen, OffsetOf(ag, ag.topologyOptTime)), FloatAt(r.seen, OffsetOf(ag, ag.targetReplanTime)),
                   dt, topology, replan);
        // A timer that differs from the prediction means the crowd acted on it, for instance by
        // resetting it, so this was not an idle update. An earlier still state, if there is one,
        // stays in force.
        if (!SameFloat(topology, ag.topologyOptTime) || !SameFloat(replan, ag.targetReplanTime)) return;
        std::memcpy(r.still, r.seen, sizeof r.still);
        r.stillPath = r.seenPath;
        r.dt = dt;
        r.known = true;
    });
}

void NavMeshSystem::PreUpdate() {
    if (!EnsureBuilt() || !crowd_) return;
    const float dt = Time::deltaTime;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        if (a.IsDestroyed()) {
            Leave(a);
        } else if (a.crowdIndex_ < 0) {
            // Reached by agents that found no mesh nearby earlier, so one that is brought close to
            // it joins on its own.
            if (Join(a, a.position()) && a.hasGoal_) RequestGoal(a);
        } else if ((a.position() - a.written_).sqrMagnitude() > 1e-8f) {
            // The threshold is a squared one: a difference of more than 0.0001 units counts. Warp
            // drops the crowd entry and starts again from the new place.
            Warp(a, a.position());  // moved by hand
        }
    }
    // Steer divides by dt. Joins and moves by hand above are still handled while the game is
    // paused.
    if (dt <= 0.0f) return;
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) Steer(*a, dt);
    UpdateCrowd(dt);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        CheckArrival(*a);
        Follow(*a, dt);
    }
}

}  // namespace engine
