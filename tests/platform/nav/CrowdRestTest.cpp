/*
 * Plays the same seeded script of agent commands twice, once with every agent in the crowd updates
 * and once with resting agents left out, and requires bit-identical results. Play builds a world,
 * drives four agents for 3000 frames and logs their state through Record. The switch between the
 * modes is static, so Play sets it before creating the world and sets it to true when done.
 */
#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Trace {
    // Every agent's position, rotation and velocity, and the crowd's timers, every frame.
    std::vector<float> values;
    int64_t satOut = 0;
};

void Record(Trace& t, const Vector3& v) { t.values.insert(t.values.end(), {v.x, v.y, v.z}); }

// Agents on a floor with a wall, sent to random spots (often the same one again), stopped,
// reset, warped, moved by hand and switched off and on, some of them standing close together.
Trace Play(bool sitOut, unsigned seed) {
    NavMeshSystem::restingAgentsSitOut = sitOut;
    Trace trace;
    {
        World world;
        auto* floor = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
        floor->size = {30, 0, 30};
        auto* wall = GameObject::Create("Wall")->AddComponent<NavMeshObstacle>();
        wall->transform().SetPosition({0, 1, 0});
        wall->size = {1, 2, 10};
        // One generator drives both actions and coordinates, and no draw depends on what the
        // agents do, so equal seeds give equal scripts in both modes.
        std::mt19937 rng(seed);
        auto coord = [&](float range) { return std::uniform_real_distribution<float>(-range, range)(rng); };
        auto spot = [&] { return Vector3{coord(12), 0, coord(12)}; };
        const Vector3 homes[] = {{-10, 0, -10}, {-9.5f, 0, -10}, {10, 0, 10}, {10, 0, -10}};
        std::vector<NavMeshAgent*> agents;
        for (const Vector3& home : homes) {
            GameObject* go = GameObject::Create("Agent");
            go->transform().SetPosition(home);
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        for (int frame = 0; frame < 3000; ++frame) {
            if (rng() % 20 == 0) {
                const size_t pick = rng() % agents.size();
                NavMeshAgent* a = agents[pick];
                const Vector3& home = homes[pick];
                switch (rng() % 9) {
                    case 0: case 1: a->SetDestination(spot()); break;
                    case 2: case 3: a->SetDestination(home); break;  // again and again
                    case 4: a->SetIsStopped(!a->isStopped()); break;
                    case 5: a->ResetPath(); break;
                    case 6: a->Warp(spot()); break;
                    case 7: a->transform().SetPosition(a->transform().position() + Vector3{0.3f, 0, 0}); break;
                    default: a->SetEnabled(!a->enabled()); break;
                }
            }
            // At frames 300, 900 and so on, agent 0 is sent to where agent 1 stands, which brings
            // the two together.
            if (frame % 600 == 300) agents[0]->SetDestination(agents[1]->transform().position());
            // The last 20 of every 500 frames take a double step, so the modes must also agree
            // when the frame time changes.
            world.Step(frame % 500 < 480 ? kFrame : kFrame * 2);
            for (NavMeshAgent* a : agents) {
                Record(trace, a->transform().position());
                Record(trace, a->transform().rotation().eulerAngles());
                Record(trace, a->velocity());
            }
            // The timers are logged too, so a resting agent's must advance exactly as if it had
            // been updated.
            if (dtCrowd* crowd = NavMeshSystem::Get().crowd())
                for (int i = 0; i < crowd->getAgentCount(); ++i)
                    if (const dtCrowdAgent* ag = crowd->getAgent(i); ag->active)
                        trace.values.insert(trace.values.end(), {ag->topologyOptTime, ag->targetReplanTime});
        }
        // Read inside the block, while the world is still alive.
        trace.satOut = NavMeshSystem::Get().updatesSatOut();
    }
    NavMeshSystem::restingAgentsSitOut = true;
    return trace;
}

TEST(CrowdRestTest, AgentsLeftOutWhileAtRestMoveAsOnesThatTakePart) {
    Debug::SetEcho(false);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Trace every = Play(false, seed);
        const Trace rested = Play(true, seed);
        EXPECT_EQ(every.satOut, 0);
        // Shows that agents really did rest; without this, two identical full runs would pass.
        EXPECT_GT(rested.satOut, 1000);
        // Must stop the test on a mismatch, because the comparison below reads the same number of
        // bytes from both logs.
        ASSERT_EQ(every.values.size(), rested.values.size());
        EXPECT_EQ(std::memcmp(every.values.data(), rested.values.data(), every.values.size() * sizeof(float)), 0);
    }
}

}  // namespace
