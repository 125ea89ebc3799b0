/*
 * Times crowd movement and mesh baking on the same small level. Each benchmark declares its own
 * World before creating objects, as GameObject::Create is not handed one. The crowd case seeds the
 * random numbers, so spawns and targets come from a repeatable sequence. The two bake cases differ
 * in whether the ground changes between calls to Rebuild.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"

using namespace engine;

namespace {

// A 60 x 60 forecourt with six building-sized blocks.
NavMeshSurface* BuildLevel() {
    auto* ground = GameObject::Create("Ground")->AddComponent<NavMeshSurface>();
    ground->size = {60, 0, 60};
    const Vector3 blocks[] = {{-15, 1, -15}, {0, 1, -15}, {15, 1, -15}, {-15, 1, 12}, {5, 1, 10}, {18, 1, 15}};
    for (const Vector3& at : blocks) {
        auto* o = GameObject::Create("Block")->AddComponent<NavMeshObstacle>();
        o->transform().SetPosition(at);
        o->size = {6, 2, 4};
    }
    return ground;
}

Vector3 RandomSpot() { return {Random::Range(-28.0f, 28.0f), 0.0f, Random::Range(-28.0f, 28.0f)}; }

void BM_CrowdStep20Agents(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    Random::InitState(7);
    BuildLevel();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        NavMeshHit spawn;
        // A random spot may be refused, so draw again until one is accepted. There is no retry
        // limit: a level without walkable ground would hang here.
        while (!NavMesh::SamplePosition(RandomSpot(), spawn, 1.0f)) {}
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(spawn.position);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    world.Step(1.0f / 60.0f);
    for (NavMeshAgent* a : agents) a->SetDestination(RandomSpot());
    double moving = 0.0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        // The limit is on the squared speed, so 0.25 means faster than 0.5 units a second; an
        // agent at 0.3 gives 0.09 and is not counted.
        for (NavMeshAgent* a : agents) moving += a->velocity().sqrMagnitude() > 0.25f ? 1.0 : 0.0;
        // Keep everyone walking: a new target on arrival.
        for (NavMeshAgent* a : agents)
            if (a->velocity().sqrMagnitude() < 1e-6f) a->SetDestination(RandomSpot());
    }
    // The average number of moving agents per step: 1500 counted over 100 steps gives 15 of the
    // 20.
    state.counters["movingAgents"] = moving / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdStep20Agents);

// Every bake a ground a little wider than the last, so none is one kept from before.
void BM_BakeLevel(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    NavMeshSurface* ground = BuildLevel();
    for (auto _ : state) {
        // Float spacing near 60 is about 0.000004, so adding 0.001 does change the size every
        // time.
        ground->size.x += 1e-3f;
        NavMesh::Rebuild();
    }
    benchmark::DoNotOptimize(NavMesh::IsBuilt());
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

// The same ground again, as at a level change: the bake kept from the first time.
void BM_RebakeSameLevel(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    BuildLevel();
    for (auto _ : state) NavMesh::Rebuild();
    benchmark::DoNotOptimize(NavMesh::IsBuilt());
}
BENCHMARK(BM_RebakeSameLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
