#include "app/RunReport.h"

#include <algorithm>

#include "construction/BaseBuildArea.h"
#include "construction/FinishBuildArea.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace app {

engine::Json FrameStats::ToJson() const {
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

namespace {
engine::Json& Timeline() {
    static engine::Json timeline = engine::Json::array();
    return timeline;
}
}  // namespace

void StartTimeline() {
    Timeline() = engine::Json::array();
    game::BaseBuildArea::onPurchased = [](const game::BaseBuildArea& spot) {
        Timeline().push_back(engine::Json::object({{"build", spot.GetUniqueId()}, {"cost", spot.cost}, {"second", engine::Time::timeAsDouble}}));
    };
    game::FinishBuildArea::onVictory = [](int level) {
        Timeline().push_back(engine::Json::object({{"victory", level}, {"second", engine::Time::timeAsDouble}}));
    };
}

engine::Json GameSummary() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Json game = engine::Json::object();
    game["scene"] = scene ? scene->name : "";
    if (game::Profile::HasInstance()) {
        game::Profile& p = game::Profile::instance();
        game["level"] = p.level;
        game["dollars"] = p.dollars;
        game["dollarsEarned"] = game::Profile::earnedThisRun;
        if (game::LevelCache* c = p.levelCache()) {
            engine::Json stats = engine::Json::object();
            for (const game::LevelStatistics::Counter& k : game::LevelStatistics::Counters()) stats[k.name] = c->statistics.*k.member;
            game["statistics"] = stats;
        }
    }
    if (game::GameManager* gm = game::GameManager::singleton.get())
        game["state"] = *EnumTableOf(static_cast<game::EGameState*>(nullptr)).NameOf(static_cast<int>(gm->state));
    game["timeline"] = Timeline();
    return game;
}

engine::Json RunReport(engine::Json game, int64_t frames, double gameSeconds, bool interrupted, engine::Json frameMs) {
    game["frames"] = frames;
    game["gameSeconds"] = gameSeconds;
    game["interrupted"] = interrupted;
    game["frameMs"] = std::move(frameMs);
    return game;
}

}  // namespace app
