// Loading and freeing big scenes: both must grow linearly with the number of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

using namespace engine;

namespace {

// `roots` root objects with one child each; `broken` adds an unknown key at the very end, so
// the loader builds everything and then has to free it all again.
std::string SceneText(int roots, bool broken) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < roots; ++i) {
        if (i) text += ",";
        text += "{\"name\": \"Root " + std::to_string(i) + "\", \"position\": [1, 2, 3], \"children\": [{\"name\": \"Child\"}]}";
    }
    if (broken) text += ",{\"name\": \"Last\", \"nope\": 1}";
    return text + "]}";
}

void LoadAndFree(benchmark::State& state, bool broken) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = SceneText(n, broken);
    for (auto _ : state) {
        World world;
        auto scene = std::make_unique<Scene>();
        scene->name = "Big";
        Scene* s = world.AdoptScene(std::move(scene));
        std::vector<GameObject*> roots;
        std::vector<std::string> errors;
        bool ok = SceneFile::LoadText(text, "big.json", s, roots, errors);
        if (ok == broken) state.SkipWithError("unexpected load result");
        SceneFile::Activate(roots);
        world.UnloadAllScenes();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_LoadAndUnloadScene(benchmark::State& state) { LoadAndFree(state, false); }
void BM_RefusedSceneIsFreed(benchmark::State& state) { LoadAndFree(state, true); }

BENCHMARK(BM_LoadAndUnloadScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RefusedSceneIsFreed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
