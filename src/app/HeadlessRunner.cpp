#include "app/HeadlessRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/content/SceneDump.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/reflect/Json.h"
#include "platform/scene/SceneManager.h"

namespace app {

namespace {

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

struct FrameStats {
    std::vector<double> ms;
    engine::Json ToJson() const {
        engine::Json j = engine::Json::object();
        if (ms.empty()) return j;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5))]; };
        j["mean"] = sum / static_cast<double>(sorted.size());
        j["p50"] = pct(0.50);
        j["p99"] = pct(0.99);
        j["max"] = sorted.back();
        return j;
    }
};

}  // namespace

int RunHeadless(const Options& options) {
    using clock = std::chrono::steady_clock;
    engine::World& world = engine::World::current();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const float dt = 1.0f / 60.0f;
    FrameStats logic;
    int64_t frames = 0;
    while (!interrupted && !world.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine::Time::unscaledTimeAsDouble + 1e-9 >= *options.seconds) break;
        auto start = clock::now();
        world.Step(dt);
        logic.ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
        ++frames;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Json game = engine::Json::object();
    game["scene"] = scene ? scene->name : "";
    if (game::Profile::HasInstance()) {
        game::Profile& p = game::Profile::instance();
        game["level"] = p.level;
        game["dollars"] = p.dollars;
        game["dollarsEarned"] = game::Profile::earnedThisRun;
        if (game::LevelCache* c = p.levelCache()) {
            const game::LevelStatistics& s = c->statistics;
            game["statistics"] = {{"vehiclesFilledUp", s.vehiclesFilledUp}, {"oilTanksFilledUp", s.oilTanksFilledUp},
                                  {"vipVehiclesFilledUp", s.vipVehiclesFilledUp}, {"dieselVehiclesFilledUp", s.dieselVehiclesFilledUp},
                                  {"totalUpgrades", s.totalUpgrades}, {"gasKiosksBuilt", s.gasKiosksBuilt},
                                  {"oilTanksBuilt", s.oilTanksBuilt}, {"billboardAdCampaigns", s.billboardAdCampaigns},
                                  {"helicoptersFilledUp", s.helicoptersFilledUp}, {"airplanesFilledUp", s.airplanesFilledUp}};
        }
    }
    if (game::GameManager* gm = game::GameManager::singleton.get())
        game["state"] = *EnumTableOf(static_cast<game::EGameState*>(nullptr)).NameOf(static_cast<int>(gm->state));
    double gameSeconds = engine::Time::timeAsDouble;
    std::string dumpError;
    bool dumped = options.dumpPath.empty() || engine::SceneDump::Write(options.dumpPath, dumpError);
    world.Shutdown();
    if (!dumped) {
        std::fprintf(stderr, "forecourt: %s\n", dumpError.c_str());
        return 1;
    }

    if (options.report) {
        engine::Json r = game;
        r["frames"] = frames;
        r["gameSeconds"] = gameSeconds;
        r["interrupted"] = interrupted.load();
        r["frameMs"] = engine::Json::object({{"logic", logic.ToJson()}});
        std::printf("%s\n", r.dump(2).c_str());
    }
    return 0;
}

}  // namespace app
