/*
 * Puts navigation agents on a small floor with one wall in it and checks where they walk, where
 * they stop and what they report on the way. The fixture builds the scene; tests add agents or
 * further obstacles, set a destination and step the world, which turns the destination into motion
 * frame by frame. Some tests skip the agents and query the mesh directly through SamplePosition.
 * Expected positions come from the sizes of floor and obstacles plus a clearance of 0.5, the agent
 * radius.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/reflect/TypeRegistry.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 20 x 20 floor around the origin with a wall along z from -5 to 5 at x = 0: walking from
// x = -5 to x = 5 at z = 0 means going round one of its ends.
class NavTest : public ::testing::Test {
protected:
    // The floor covers x and z from -10 to 10. The wall is 2 high and centred at y = 1, so it
    // stands on the floor and fills x from -0.5 to 0.5.
    void SetUp() override {
        Debug::SetEcho(false);
        floor = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
        floor->size = {20, 0, 20};
        wall = GameObject::Create("Wall")->AddComponent<NavMeshObstacle>();
        wall->transform().SetPosition({0, 1, 0});
        wall->size = {1, 2, 10};
    }

    // The object is placed before the component is added, so the agent starts its life at the
    // given point and not at the origin.
    NavMeshAgent* Agent(Vector3 at, const char* name = "Agent") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Tests the agent's centre against the bare wall, without the clearance the mesh keeps, so a
    // path that grazes the eroded edge still counts as outside.
    static bool InsideWall(Vector3 p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 5.0f; }

    // Runs until the agent stands still or time runs out; returns seconds taken.
    float RunUntilSettled(NavMeshAgent* a, float limit = 20.0f) {
        float t = 0.0f;
        for (; t < limit; t += kFrame) {
            world.Step(kFrame);
            // An agent starts from rest, so its speed says nothing in the first 0.2 s; without
            // that delay the loop could end before it has set off. If the agent never settles, the
            // returned time is at least the limit.
            if (t > 0.2f && a->velocity().magnitude() < 1e-3f) break;
        }
        return t;
    }

    World world;
    // Plain pointers for the tests to adjust the scene with; the fixture never deletes them.
    NavMeshSurface* floor = nullptr;
    NavMeshObstacle* wall = nullptr;
};

TEST_F(NavTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    for (float stopping : {0.0f, 1.0f}) {
        SCOPED_TRACE(stopping);
        NavMeshAgent* a = Agent({-5, 0, 0});
        a->stoppingDistance = stopping;
        const Vector3 goal{5, 0, 0};
        ASSERT_TRUE(a->SetDestination(goal));
        ASSERT_TRUE(a->hasPath());

        bool enteredWall = false, facedMovement = false;
        float travelled = 0.0f;
        Vector3 last = a->transform().position();
        for (float t = 0; t < 15.0f; t += kFrame) {
            world.Step(kFrame);
            Vector3 p = a->transform().position();
            // Summing the movement of each step gives the length of the path really walked, which
            // tells a detour from a straight crossing.
            travelled += Vector3::Distance(p, last);
            last = p;
            enteredWall |= InsideWall(p);
            Vector3 v = a->velocity();
            // Facing is checked above 1 unit/s, where the direction of the velocity means
            // something. A dot product of 0.9 allows about 26 degrees between the two directions,
            // and one such frame is enough.
            if (v.magnitude() > 1.0f && Vector3::Dot(a->transform().forward(), v.normalized()) > 0.9f)
                facedMovement = true;
        }
        const float left = Vector3::Distance(a->transform().position(), goal);
        EXPECT_FALSE(enteredWall);
        EXPECT_GT(travelled, 10.5f);  // the straight line is 10
        EXPECT_LE(left, stopping + 0.05f);
        // With a stopping distance of 1 the agent must end between 0.8 and 1.05 from the goal, so
        // stopping much too early or walking on to the goal both fail. With 0 this lower bound is
        // negative and the upper one does the work.
        EXPECT_GT(left, stopping - 0.2f);
        EXPECT_LT(a->velocity().magnitude(), 1e-3f);
        EXPECT_TRUE(facedMovement);
        Object::Destroy(&a->gameObject());
        // A step after the destruction lets the next round begin without this agent standing in
        // the way.
        world.Step(kFrame);
    }
}

TEST_F(NavTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    // A separate island the agent cannot get to.
    auto* island = GameObject::Create("Island")->AddComponent<NavMeshSurface>();
    // The island spans x from 27 to 33 while the floor ends at 10, so no path can join them.
    island->transform().SetPosition({30, 0, 0});
    island->size = {6, 0, 6};

    struct Case {
        const char* what;
        Vector3 target;
        float expectX;  // where along z = 0 the agent should end up
    };
    // Clearance from the wall is its half width plus the agent radius; from the floor's edge
    // it is the radius.
    const Case cases[] = {
        {"inside the wall", {0.2f, 0, 0}, 1.0f},
        {"off the mesh", {14, 0, 0}, 9.5f},
        {"on an island", {30, 0, 0}, 9.5f},
    };
    // The wall target at x = 0.2 lies nearer the right face, so the agent stays on its own side:
    // 0.5 + 0.5 = 1.0. The other two targets lead to the floor's edge: 10 - 0.5 = 9.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent({5, 0, 0});
        ASSERT_TRUE(a->SetDestination(c.target));
        RunUntilSettled(a);
        const Vector3 p = a->transform().position();
        EXPECT_NEAR(p.x, c.expectX, 0.25f);
        EXPECT_NEAR(p.z, 0.0f, 0.25f);
        // The reported destination is the reachable point that was chosen in place of the
        // requested target, so both it and the remaining distance must agree with where the agent
        // stands.
        EXPECT_LT(Vector3::Distance(a->destination(), p), 0.1f);
        EXPECT_LT(a->remainingDistance(), 0.1f);
        Object::Destroy(&a->gameObject());
        world.Step(kFrame);
    }
}

TEST_F(NavTest, StoppingHaltsAndResumingContinuesTheSamePath) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    a->speed = 3.0f;
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    world.RunSeconds(1.0f, kFrame);
    const float before = a->remainingDistance();

    a->SetIsStopped(true);
    world.RunSeconds(1.0f, kFrame);  // brakes: at most v^2 / 2a = 0.56 further
    const Vector3 halted = a->transform().position();
    EXPECT_LT(a->velocity().magnitude(), 1e-3f);
    // The allowance of 1.0 leaves room for the braking distance, yet would be exceeded if the
    // agent had kept walking at 3 units/s for that second.
    EXPECT_GT(a->remainingDistance(), before - 1.0f);
    world.RunSeconds(1.0f, kFrame);
    EXPECT_LT(Vector3::Distance(a->transform().position(), halted), 1e-3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_TRUE(a->isStopped());

    a->SetIsStopped(false);
    world.RunSeconds(0.5f, kFrame);
    EXPECT_GT(a->velocity().magnitude(), 1.0f);
    // No new destination is set after the halt; arriving at the goal shows that the old path was
    // kept and taken up again.
    RunUntilSettled(a);
    EXPECT_LT(Vector3::Distance(a->transform().position(), {5, 0, 0}), 0.05f);
}

TEST_F(NavTest, RemainingDistanceFollowsThePathAndShrinks) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    world.Step(kFrame);

    // Round the wall: past one of its ends (z = +-5 plus clearance), not straight through.
    const Vector3 corner = a->steeringTarget();
    EXPECT_GT(std::fabs(corner.z), 5.0f);
    EXPECT_LT(std::fabs(corner.x), 1.5f);
    // From (-5, 0) to (-1, 5.5) is about 6.8, crossing the wall's width with clearance adds 2, and
    // the last leg is 6.8 again: about 15.6 in all.
    float previous = a->remainingDistance();
    EXPECT_GT(previous, 14.0f);  // twice from (+-5, 0) to about (1, 5.5)
    EXPECT_LT(previous, 16.5f);

    for (int i = 0; i < 16; ++i) {
        world.RunSeconds(0.25f, kFrame);
        float now = a->remainingDistance();
        // The distance may stay level but must not grow from one sample to the next; the small
        // tolerance absorbs float rounding.
        EXPECT_LE(now, previous + 1e-3f) << "after " << (i + 1) * 0.25f << " s";
        previous = now;
    }
    world.RunSeconds(2.0f, kFrame);
    EXPECT_LT(a->remainingDistance(), 0.05f);
    // Once the corners are behind it, the agent steers at the destination itself.
    EXPECT_LT(Vector3::Distance(a->steeringTarget(), {5, 0, 0}), 0.05f);
}

TEST_F(NavTest, AgentsHeadingAtEachOtherDoNotPassThrough) {
    // Below the wall, on one line, heading for each other's start.
    NavMeshAgent* a = Agent({-6, 0, -7}, "A");
    NavMeshAgent* b = Agent({6, 0, -7}, "B");
    ASSERT_TRUE(a->SetDestination({6, 0, -7}));
    ASSERT_TRUE(b->SetDestination({-6, 0, -7}));
    float closest = 1e9f;
    for (float t = 0; t < 12.0f; t += kFrame) {
        world.Step(kFrame);
        closest = std::min(closest, Vector3::Distance(a->transform().position(), b->transform().position()));
    }
    // The bound lies below the sum of the radii, so the agents may squeeze a little but not walk
    // through each other, which would bring the distance close to 0.
    EXPECT_GT(closest, 0.7f);  // radii sum to 1
    EXPECT_LT(Vector3::Distance(a->transform().position(), {6, 0, -7}), 0.2f);
    EXPECT_LT(Vector3::Distance(b->transform().position(), {-6, 0, -7}), 0.2f);
}

TEST_F(NavTest, ObstacleEnabledLaterReroutesAgentsToTheirDestination) {
    NavMeshAgent* a = Agent({-5, 0, 7});
    ASSERT_TRUE(a->SetDestination({5, 0, 7}));
    world.Step(kFrame);
    // Checked before the gate exists, to prove that the agent had a direct path which the gate
    // then invalidates.
    EXPECT_LT(a->remainingDistance(), 10.2f);  // straight along z = 7

    // A second wall closing the upper gap, so the way round is below the first wall.
    auto* gate = GameObject::Create("Gate")->AddComponent<NavMeshObstacle>();
    gate->transform().SetPosition({0, 1, 7.5f});
    // Centred at z = 7.5 and 5 long, the gate reaches from the wall's end at z = 5 to the floor's
    // edge at 10. No rebuild is requested here: stepping the world has to bring the change to the
    // agent already under way.
    gate->size = {1, 2, 5};
    bool enteredGate = false;
    for (float t = 0; t < 20.0f; t += kFrame) {
        world.Step(kFrame);
        Vector3 p = a->transform().position();
        enteredGate |= std::fabs(p.x) < 0.5f && p.z > 5.0f;
    }
    EXPECT_FALSE(enteredGate);
    EXPECT_LT(Vector3::Distance(a->transform().position(), {5, 0, 7}), 0.05f);
}

TEST_F(NavTest, OnlyEnabledAgentsTakePartInTheCrowd) {
    enum class Remove { Keep, Disable, Destroy };
    for (Remove how : {Remove::Keep, Remove::Disable, Remove::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        NavMeshAgent* a = Agent({-6, 0, -7}, "Walker");
        NavMeshAgent* parked = Agent({0, 0, -7}, "Parked");
        world.Step(kFrame);
        if (how == Remove::Disable) {
            parked->SetEnabled(false);
            // Leaving the mesh takes effect with the call itself, before another step runs.
            EXPECT_FALSE(parked->isOnNavMesh());
        }
        if (how == Remove::Destroy) Object::Destroy(&parked->gameObject());
        ASSERT_TRUE(a->SetDestination({6, 0, -7}));
        float sideways = 0.0f;
        for (float t = 0; t < 6.0f; t += kFrame) {
            world.Step(kFrame);
            // Adding 7 measures the deviation from the walking line z = -7, on which the parked
            // agent stands halfway.
            sideways = std::max(sideways, std::fabs(a->transform().position().z + 7.0f));
        }
        if (how == Remove::Keep) EXPECT_GT(sideways, 0.3f);  // had to get round it
        else EXPECT_LT(sideways, 0.05f);
        EXPECT_LT(Vector3::Distance(a->transform().position(), {6, 0, -7}), 0.05f);
        Object::Destroy(&a->gameObject());
        // In the Destroy round this object is already gone, so its pointer must not be used again.
        if (how != Remove::Destroy) Object::Destroy(&parked->gameObject());
        world.Step(kFrame);
    }
}

TEST_F(NavTest, ObstaclesFollowTheirTransform) {
    // Turned a quarter round and doubled in width: now it spans x -5..5 and z -1..1.
    wall->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    wall->transform().SetLocalScale({2, 1, 1});
    // The queries below run without a step in between, so the moved wall has to be baked in
    // explicitly.
    NavMesh::Rebuild();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.4f));
    // With clearance the blocked strip reaches z = 1.5. From 1.3 the mesh is 0.2 away, out of a
    // range of 0.1, while 1.6 in the next query is already on it.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 1.3f}, hit, 0.1f));
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 1.6f}, hit, 0.1f));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 3}, hit, 0.1f));  // where it used to stand
    EXPECT_TRUE(NavMesh::SamplePosition({6, 0, 0}, hit, 0.1f));
}

TEST_F(NavTest, WarpAndHandMovesPlaceTheAgentOnTheMesh) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    world.Step(kFrame);
    EXPECT_TRUE(a->isOnNavMesh());

    EXPECT_TRUE(a->Warp({7, 0.5f, 2}));
    // The height of 0.5 given to Warp is dropped: the agent lands on the floor at y = 0.
    EXPECT_LT(Vector3::Distance(a->transform().position(), {7, 0, 2}), 0.1f);
    EXPECT_FALSE(a->Warp({50, 0, 50}));  // nowhere near the mesh

    // The agent is moved through its transform behind its back; the path that follows must start
    // from here and not from the place it was warped to.
    a->transform().SetPosition({-7, 0, -2});
    ASSERT_TRUE(a->SetDestination({-7, 0, 2}));
    world.RunSeconds(3.0f, kFrame);
    EXPECT_LT(Vector3::Distance(a->transform().position(), {-7, 0, 2}), 0.05f);

    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavTest, AgentWithoutAMeshCannotMove) {
    // The floor has to be gone from the world before the agent is added, hence the step in
    // between.
    Object::Destroy(&floor->gameObject());
    world.Step(kFrame);
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({3, 0, 0}));
    EXPECT_FALSE(a->isOnNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.0f));
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPointWithinRange) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-3, 1, 2}, hit, 2.0f));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -3.0f, 0.05f);
    EXPECT_NEAR(hit.position.z, 2.0f, 0.05f);
    // The sampled point hovers 1 above the floor, so the whole distance is vertical.
    EXPECT_NEAR(hit.distance, 1.0f, 0.1f);
    // Inside the wall the nearest point is beside it, 1 unit from its centre line.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 2.0f));
    // Either side of the wall is equally near from its centre line, so only the size of x is
    // checked.
    EXPECT_NEAR(std::fabs(hit.position.x), 1.0f, 0.25f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));
    // A miss must clear the flag that the successful query before it left set in the same object.
    EXPECT_FALSE(hit.hit);
}

TEST(NavTypes, ComponentsAreReflectedWithTheirTunables) {
    const TypeInfo* agent = TypeRegistry::Find("NavMeshAgent");
    ASSERT_NE(agent, nullptr);
    // Fields are looked up by name as text, so renaming one in the component breaks this list at
    // run time and not at compile time.
    for (const char* f : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "updateRotation"})
        EXPECT_NE(agent->FindField(f), nullptr) << f;
    ASSERT_NE(TypeRegistry::Find("NavMeshSurface"), nullptr);
    EXPECT_NE(TypeRegistry::Find("NavMeshSurface")->FindField("cellSize"), nullptr);
    ASSERT_NE(TypeRegistry::Find("NavMeshObstacle"), nullptr);
    EXPECT_NE(TypeRegistry::Find("NavMeshObstacle")->FindField("size"), nullptr);
}

}  // namespace
