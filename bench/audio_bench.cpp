/*
 * Measures three per-frame engine costs in isolation: mixing sound, stepping ropes and advancing
 * tweens. Each benchmark builds its own World before creating objects, fills it once outside the
 * timed loop, and then repeats a single call. The mixer is called directly, while ropes and tweens
 * are driven through World::Step, so those two timings include whatever else a step does.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/Rope.h"
#include "platform/fx/Tween.h"

using namespace engine;

// One device buffer (1024 stereo frames at 48 kHz) with a number of voices sounding.
static void BM_MixBuffer(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = AudioLibrary::Find(i % 2 ? "pumpHum" : "music");
        s->loop = true;
        s->Play();
    }
    AudioMixer& mixer = AudioMixer::current();
    mixer.externalClock = true;
    // Two floats per frame, since Mix is asked for 2 channels; the buffer is reused so no
    // iteration pays for an allocation.
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024, 48000, 2);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame of one voice: with 32 voices an iteration counts 1024 * 32 = 32768
    // items, which makes the two voice counts comparable per item.
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(4)->Arg(32);

// A level's hoses: one physics step of 16 ropes of 12 segments.
static void BM_RopeStep(benchmark::State& state) {
    World world;
    for (int i = 0; i < 16; ++i) {
        Transform& a = GameObject::Create("Pump")->transform();
        Transform& b = GameObject::Create("Nozzle")->transform();
        a.SetPosition({static_cast<float>(i) * 4, 2, 0});
        b.SetPosition({static_cast<float>(i) * 4 + 2, 1, 1});
        GameObject* go = GameObject::Create("Hose");
        // The object stays inactive until both ends are assigned, so the rope is never active
        // without them.
        go->SetActive(false);
        auto* r = go->AddComponent<Rope>();
        r->start = &a;
        r->end = &b;
        go->SetActive(true);
    }
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_RopeStep);

// A frame with many label tweens running.
static void BM_TweenFrame(benchmark::State& state) {
    World world;
    std::vector<Transform*> labels;
    for (int i = 0; i < 200; ++i) labels.push_back(&GameObject::Create("Label")->transform());
    for (auto _ : state) {
        state.PauseTiming();
        // Tweens are started only when none is left, with the clock paused, so the timing covers
        // advancing them and not creating them.
        if (Tween::ActiveCount() == 0)
            for (Transform* t : labels) Tween::MoveLocalY(*t, 600, 1000.0f);
        state.ResumeTiming();
        world.Step(1 / 60.0f);
    }
}
BENCHMARK(BM_TweenFrame);

BENCHMARK_MAIN();
