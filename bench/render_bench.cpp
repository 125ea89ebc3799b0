/*
 * Measures the per-frame work of rendering without drawing: the visibility pass over a grid of
 * renderers, and the simulation of particle systems. Both fill a fresh World, then work through
 * the shared RenderSystem, whose lists of renderers and particle systems they read back. Setup and
 * particle warm-up stay outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// A station-sized scene: renderers spread over a 200 x 200 lot, some nested two deep, seen
// by a top-down camera that covers a fraction of it.
static void BM_VisibilityPass(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform().SetPosition({0, 20, -12});
    camGo->transform().SetEulerAngles({55, 0, 0});
    camGo->AddComponent<Camera>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("r");
        // Rows of 50, four units apart: object 0 is at (-100, -100), object 51 at (-96, -96). A
        // larger count adds rows along z and leaves the width alone.
        go->transform().SetPosition({static_cast<float>(i % 50) * 4.0f - 100.0f, 0.0f,
                                     static_cast<float>(i / 50) * 4.0f - 100.0f});
        go->AddComponent<Renderer>();
        // Every fourth object gets a child with its own renderer, so 500 objects make 625
        // renderers. That is why the item count below uses the size of the list and not count.
        if (i % 4 == 0) {
            GameObject* child = GameObject::Create("part");
            child->transform().SetParent(&go->transform(), false);
            child->transform().SetLocalPosition({0, 1, 0});
            child->AddComponent<Renderer>()->mesh = EPrimitiveMesh::Sphere;
        }
    }
    RenderSystem& rs = RenderSystem::Get();
    for (auto _ : state) {
        rs.UpdateVisibility();
        // Makes the compiler treat memory as read here, so the writes of the pass cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rs.renderers().size()));
}
BENCHMARK(BM_VisibilityPass)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

static void BM_ParticleStep(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    const int systems = static_cast<int>(state.range(0));
    for (int i = 0; i < systems; ++i) {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->emissionRate = 60.0f;
        ps->startLifetime = 3.0f;
        ps->gravityModifier = 0.5f;
    }
    RenderSystem& rs = RenderSystem::Get();
    // 240 steps are 4 seconds, longer than the 3 second lifetime, so particles are already
    // expiring as fast as new ones appear when timing starts.
    for (int i = 0; i < 240; ++i)  // reach the steady state of ~180 particles each
        for (ParticleSystem* ps : rs.particleSystems()) ps->Simulate(1.0f / 60.0f);
    for (auto _ : state) {
        for (ParticleSystem* ps : rs.particleSystems()) ps->Simulate(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // An item is one system stepped once, not one particle.
    state.SetItemsProcessed(state.iterations() * systems);
}
BENCHMARK(BM_ParticleStep)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
