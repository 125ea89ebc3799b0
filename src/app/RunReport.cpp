#include "app/RunReport.h"

#include "construction/BaseBuildArea.h"
#include "construction/FinishBuildArea.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "staff/StaffWork.h"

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
        engine::Json entry = engine::Json::object({{"victory", level}, {"second", engine::Time::timeAsDouble}});
        // The level's shopping and staff work, before the next level takes over the report.
        if (game::LevelCache* c = game::Profile::HasInstance() ? game::Profile::instance().levelCache() : nullptr) {
            entry["upgrades"] = c->statistics.totalUpgrades;
            entry["hired"] = static_cast<int>(c->peopleList.size());
        }
        entry["staffFillUps"] = game::StaffWork::fillUps;
        entry["staffBarrels"] = game::StaffWork::barrels;
        Timeline().push_back(std::move(entry));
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
    engine::Json staff = engine::Json::object();
    game::GameManager* gm = game::GameManager::singleton.get();
    staff["assistants"] = gm ? gm->GetAssistantsCount() : 0;
    game::LevelCache* cache = game::Profile::HasInstance() ? game::Profile::instance().levelCache() : nullptr;
    staff["hired"] = cache ? static_cast<int>(cache->peopleList.size()) : 0;
    staff["fillUps"] = game::StaffWork::fillUps;
    staff["barrels"] = game::StaffWork::barrels;
    staff["longestIdleWhileCarWaits"] = game::StaffWork::longestIdleWhileCarWaits;
    game["staff"] = staff;
    // The player's fill-ups the profile holds, on every level, and the staff's of this run.
    int served = game::StaffWork::fillUps;
    if (game::Profile::HasInstance())
        for (const game::LevelCache& c : game::Profile::instance().levelCacheItems) served += c.statistics.vehiclesFilledUp;
    game["vehiclesServed"] = served;
    game["timeline"] = Timeline();
    return game;
}

engine::Json RunReport(engine::Json game, int64_t frames, double gameSeconds, bool interrupted, engine::Json frameMs) {
    game["frames"] = frames;
    game["gameSeconds"] = gameSeconds;
    const int served = game.value("vehiclesServed", 0);
    game["vehiclesServedPerGameHour"] = gameSeconds > 0.0 ? static_cast<double>(served) * 3600.0 / gameSeconds : 0.0;
    game["interrupted"] = interrupted;
    game["frameMs"] = std::move(frameMs);
    return game;
}

}  // namespace app
