/*
 * Gathers what happened in a run and turns it into JSON. StartTimeline empties the records and
 * installs hooks through which the game reports builds, victories, quests and campaigns.
 * GameSummary joins those records with the live scene, profile and staff figures, and RunReport
 * adds the frame and time figures. Both run loops call GameSummary before the world's shutdown and
 * RunReport after it, passing the summary along.
 */
#include "app/RunReport.h"

#include "construction/BaseBuildArea.h"
#include "construction/FinishBuildArea.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "quests/Billboard.h"
#include "quests/QuestManager.h"
#include "quests/UISlotQuest.h"
#include "staff/StaffWork.h"

namespace app {

namespace {
engine::Json& Timeline() {
    static engine::Json timeline = engine::Json::array();
    return timeline;
}
// Quests and billboard deals of this run, on every level.
struct QuestTally {
    int claimed = 0, dollars = 0, rotations = 0, campaigns = 0;
    engine::Json log = engine::Json::array();  // each set, claim and campaign with its game second
    void Add(engine::Json entry) {
        // Only the log is capped. The counters are raised by the hooks themselves, so the totals
        // stay right after entry 1000.
        if (log.size() < 1000) log.push_back(std::move(entry));  // a very long run keeps its first ones
    }
};
QuestTally& Quests() {
    static QuestTally tally;
    return tally;
}
}  // namespace

// Has to run before the events it should record. Calling it again starts from empty records and
// replaces the hooks, so no event is logged twice.
void StartTimeline() {
    Timeline() = engine::Json::array();
    game::BaseBuildArea::onPurchased = [](const game::BaseBuildArea& spot) {
        Timeline().push_back(engine::Json::object({{"build", spot.GetUniqueId()}, {"cost", spot.cost}, {"second", engine::Time::timeAsDouble}}));
    };
    game::FinishBuildArea::onVictory = [](int level) {
        Timeline().push_back(engine::Json::object({{"victory", level}, {"second", engine::Time::timeAsDouble}}));
    };
    Quests() = QuestTally{};
    game::QuestManager::onRotated = [](int batchId) {
        ++Quests().rotations;
        Quests().Add(engine::Json::object({{"questBatch", batchId}, {"second", engine::Time::timeAsDouble}}));
    };
    game::UISlotQuest::onClaimed = [](const game::QuestItem& q, int reward) {
        ++Quests().claimed;
        Quests().dollars += reward;
        // The null pointer only carries the enum's type, to select its name table. A value without
        // a name is logged as its number.
        const std::string* type = EnumTableOf(static_cast<game::EQuestType*>(nullptr)).NameOf(static_cast<int>(q.type));
        Quests().Add(engine::Json::object({{"questClaimed", type ? *type : std::to_string(static_cast<int>(q.type))},
                                                   {"reward", reward},
                                                   {"second", engine::Time::timeAsDouble}}));
    };
    game::Billboard::onCampaignStarted = [](const game::BillboardCompanyItem& offer) {
        ++Quests().campaigns;
        Quests().Add(engine::Json::object({{"campaign", offer.name}, {"price", offer.dollarAmount}, {"second", engine::Time::timeAsDouble}}));
    };
}

// Reads live state and tolerates its absence: without a profile the level and money keys are left
// out, while the staff counts fall back to 0.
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
            // Each counter pairs a name with a pointer to a member, so a counter added to that
            // table appears in the report without a change here.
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
    game["quests"] = engine::Json::object({{"claimed", Quests().claimed}, {"rewards", Quests().dollars}, {"sets", Quests().rotations},
                                           {"billboardCampaigns", Quests().campaigns}, {"log", Quests().log}});
    game["timeline"] = Timeline();
    return game;
}

// Works on its own copy of the summary and needs nothing from the world, so it can run after
// shutdown.
engine::Json RunReport(engine::Json game, int64_t frames, double gameSeconds, bool interrupted, engine::Json frameMs) {
    game["frames"] = frames;
    game["gameSeconds"] = gameSeconds;
    const int served = game.value("vehiclesServed", 0);
    // Scales the count to an hour of game time: 45 vehicles in 900 s give 45 * 3600 / 900 = 180. A
    // run that ends before any game time has passed reports 0 instead of dividing by zero.
    game["vehiclesServedPerGameHour"] = gameSeconds > 0.0 ? static_cast<double>(served) * 3600.0 / gameSeconds : 0.0;
    game["interrupted"] = interrupted;
    game["frameMs"] = std::move(frameMs);
    return game;
}

}  // namespace app
