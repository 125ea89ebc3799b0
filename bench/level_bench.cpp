// One frame of the first level at rush: 12 vehicles on the lane and 300 bills in flight, with
// and without a full staff of 12 assistants at work.
#include <benchmark/benchmark.h>

#include "core/ObjectPool.h"
#include "economy/Money.h"
#include "fuel/Pump.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "traffic/BaseVehicle.h"
#include "traffic/VehiclePath.h"
#include "core/GameManager.h"

using namespace game;
using engine::Vector3;

namespace {

// Hired staff in the level cache are spawned when the level starts.
void Level1Frame(benchmark::State& state, int pumpStaff, int oilStaff) {
    engine::Debug::SetEcho(false);
    engine::Random::InitState(11);
    std::string error;
    engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error);
    // Preferences are kept in memory and installed before the profile is first touched below, so a
    // run neither reads nor changes stored progress.
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    {
        engine::World world;
        // A reference into the profile, so the entries added below land in the level cache itself.
        // This has to happen before the scene is loaded, or the level would start without them.
        std::vector<PeopleInfo>& staff = Profile::instance().levelCacheItems.front().peopleList;
        for (int i = 0; i < pumpStaff + oilStaff; ++i) {
            PeopleInfo p;
            // The first pumpStaff entries cycle through types 0 to 5, the rest through 6 to 11.
            // With 8 and 4, i = 0..7 gives 0,1,2,3,4,5,0,1 and i = 8..11 gives 8,9,10,11, because
            // i % 6 continues from the overall index.
            p.type = static_cast<EUpgradeType>(i < pumpStaff ? i % 6 : 6 + i % 6);
            p.name = "Staff " + std::to_string(i);
            p.sudu = 1;
            staff.push_back(p);
        }
        engine::SceneManager::LoadSceneImmediate("Main");
        world.RunFrames(5);
        // Without staff the pumps are left as loaded and Play is not called, so the gap between
        // the two benchmarks includes active pumps and a running game, not the assistants alone.
        if (pumpStaff + oilStaff > 0) {
            // Every pump built and the game on, so the staff have cars to serve.
            for (const auto& path : GameManager::singleton->paths)
                for (const auto& pump : path->pumps)
                    if (pump) pump->gameObject().SetActive(true);
            GameManager::singleton->Play();
        }
        VehiclePath* lane = GameManager::singleton->paths.front().get();
        for (int i = 0; i < 12; ++i) {
            BaseVehicle* v = lane->SpawnVehicle();
            // Vehicles are spread along the lane's local x axis 4.5 apart, from 2.0 for the first
            // to 51.5 for the twelfth. A spawn that returns null is skipped, leaving its place
            // empty.
            if (v) v->transform().SetPosition(lane->transform().TransformPoint(Vector3(2.0f + 4.5f * static_cast<float>(i), 0, 0)));
        }
        ObjectPool* pool = ObjectPool::singleton.get();
        // Brings the number of active bills back to 300: it counts those active in the world and
        // takes only the shortfall from the pool, so 280 active means 20 new throws.
        auto topUp = [&] {
            int flying = 0;
            for (Money* m : world.FindObjectsOfType<Money>()) flying += m->gameObject().activeInHierarchy() ? 1 : 0;
            for (; flying < 300; ++flying) {
                engine::GameObject* b = pool->GetMoney();
                b->transform().SetPosition(Vector3(engine::Random::Range(-12.0f, 12.0f), 1.0f, -9.0f));
                Money* m = b->GetComponent<Money>();
                m->value = 4;
                m->FireAtPoint(Vector3(engine::Random::Range(-12.0f, 12.0f), 0, engine::Random::Range(-6.0f, 2.0f)));
            }
        };
        topUp();
        // A few untimed frames let the vehicles and the first bills get going before the clock
        // starts.
        world.RunFrames(3);
        for (auto _ : state) {
            world.Step(1 / 60.0f);
            // Bills that went inactive during the step are replaced off the clock, so each timed
            // frame starts with at least 300 and the search and throws are not measured.
            state.PauseTiming();
            topUp();
            state.ResumeTiming();
        }
    }
    // Runs after the world is gone but while the memory backend is still installed; the backend is
    // removed last.
    Profile::Flush();
    engine::PlayerPrefs::SetBackend(nullptr);
}

void BM_Level1FrameWith12VehiclesAnd300Bills(benchmark::State& state) { Level1Frame(state, 0, 0); }
BENCHMARK(BM_Level1FrameWith12VehiclesAnd300Bills)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameWith12Assistants12VehiclesAnd300Bills(benchmark::State& state) { Level1Frame(state, 8, 4); }
BENCHMARK(BM_Level1FrameWith12Assistants12VehiclesAnd300Bills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
