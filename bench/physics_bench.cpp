// Cost of one physics step with a station-like mix of colliders: a quarter triggers, the rest
// split between static boxes and kinematic bodies moved every step. The area grows with the
// count so the density stays the same, as it would across bigger levels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Builds a random field of colliders and moves part of it in circles. The constructor does the
// untimed setup, including a first step; MoveAll then shifts the movers before each measured step.
// The fixed seed gives the same layout each time a benchmark function is run again with the same
// count.
struct Scene {
    std::unique_ptr<World> world;
    // Runs parallel to origins: entry i of both belongs to the same mover, so they must be filled
    // together.
    std::vector<Transform*> movers;
    std::vector<Vector3> origins;
    float side = 0;
    float t = 0;

    explicit Scene(int colliders) {
        Debug::SetEcho(false);
        world = std::make_unique<World>();
        Random::InitState(7);
        // 2000 colliders get a side of 120, 500 get 60 and 8000 get 240, about 0.14 per square
        // unit each time. Set it before the first call of spot, which reads side by reference.
        side = 120.0f * std::sqrt(colliders / 2000.0f);
        auto spot = [&] { return Vector3(Random::Range(0.0f, side), 0.5f, Random::Range(0.0f, side)); };
        const int triggers = colliders / 4;
        const int statics = (colliders - triggers) / 2;
        // Movers take what the integer divisions leave, so the total is exact: 500 splits into 125
        // triggers, 187 statics and 188 movers.
        const int moving = colliders - triggers - statics;
        for (int i = 0; i < triggers; ++i) {
            GameObject* go = GameObject::Create("Trigger");
            go->transform().SetPosition(spot());
            auto* c = go->AddComponent<BoxCollider>();
            c->size = {Random::Range(1.0f, 4.0f), 1.0f, Random::Range(1.0f, 4.0f)};
            c->isTrigger = true;
        }
        for (int i = 0; i < statics; ++i) {
            GameObject* go = GameObject::Create("Static");
            go->transform().SetPosition(spot());
            go->transform().SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 90.0f), 0));
            go->AddComponent<BoxCollider>()->size = {Random::Range(0.5f, 3.0f), 2.0f, Random::Range(0.5f, 3.0f)};
        }
        for (int i = 0; i < moving; ++i) {
            GameObject* go = GameObject::Create("Mover");
            go->transform().SetPosition(spot());
            go->AddComponent<Rigidbody>()->isKinematic = true;
            if (i % 2) go->AddComponent<CapsuleCollider>()->radius = 0.4f;
            else go->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.0f};
            movers.push_back(&go->transform());
            origins.push_back(go->transform().position());
        }
        world->Step(0.02f);
    }

    // Places each mover on a circle of radius 3 around its origin. Working from the origin and not
    // the last position keeps rounding errors from adding up over long runs.
    void MoveAll() {
        t += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i) {
            // The index shifts each mover by one radian from the one before, so they do not all
            // move in step.
            const float phase = t + static_cast<float>(i);
            movers[i]->SetPosition(origins[i] + Vector3(std::cos(phase), 0, std::sin(phase)) * 3.0f);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    PhysicsSystem& sys = PhysicsSystem::Get();
    for (auto _ : state) {
        // Moving the bodies is inside the timed loop, so its cost is part of the result.
        scene.MoveAll();
        sys.PhysicsStep();
    }
    // Read once after the loop: the pairs of the last step, not an average.
    state.counters["pairs"] = static_cast<double>(sys.activePairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_OverlapBox(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    float x = 0;
    size_t found = 0;
    for (auto _ : state) {
        // Sweeps the query along x and wraps at the edge, so results are not all from one spot.
        // With a side of 60, x goes 7.3, 14.6 and on to 58.4, then 5.7.
        x = std::fmod(x + 7.3f, scene.side);
        found += Physics::OverlapBox({x, 0.5f, scene.side * 0.5f}, {1, 1, 1}).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapBox)->Arg(500)->Arg(2000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
