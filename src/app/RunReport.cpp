#include "app/RunReport.h"

#include "construction/BaseBuildArea.h"
#include "construction/FinishBuildArea.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace app {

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
        game["timePlayed"] = p.TotalTimePlayed();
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
