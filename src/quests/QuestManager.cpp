/*
 * Runs the level's quest set out of the level cache, which also holds the rotation deadline. Each
 * update compares that deadline with the current timestamp; once it has passed, the old set is
 * reset first, and Populate then copies in templates from the next batch and sets a new deadline.
 * Whether a quest can be claimed is also made known to UIGame through a hook.
 */
#include "quests/QuestManager.h"

#include "core/Level.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "ui/UIGame.h"

namespace game {

void QuestManager::Awake() {
    if (singleton) return;
    singleton = this;
    // Looks the manager up on each call instead of capturing this, so the hook answers false when
    // there is no manager.
    UIGame::hasClaimableQuest = [] {
        QuestManager* m = singleton.get();
        return m && m->HasClaimable();
    };
}

void QuestManager::Update() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return;
    const bool claimable = HasClaimable();
    // Rings only on the change from none to some: a second quest finished while the first waits
    // unclaimed is silent.
    if (!hasClaimable && claimable) SoundManager::Play(&SoundManager::notificationSound);
    hasClaimable = claimable;
    // The stored time is wall-clock, so a rotation also happens across restarts; a clock
    // turned back only delays it.
    if (static_cast<long long>(cache->quests.timeUntilNext) - Utils::GetTimestamp() < 0) {
        cache->ResetQuests();
        Populate();
    }
}

bool QuestManager::HasClaimable() const {
    const LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return false;
    for (const QuestItem& q : cache->quests.active)
        if (q.IsClaimable()) return true;
    return false;
}

const QuestItem* QuestManager::GetByType(EQuestType type) const {
    for (const QuestItem& q : quests)
        if (q.type == type) return &q;
    return nullptr;
}

std::string QuestManager::GetFormattedTime() const {
    const LevelCache* cache = Profile::instance().levelCache();
    // A passed deadline or a missing cache shows as zero, not as a negative countdown.
    const long long left = cache ? static_cast<long long>(cache->quests.timeUntilNext) - Utils::GetTimestamp() : 0;
    return UIGame::FormatCountdown(static_cast<int>(left > 0 ? left : 0));
}

int QuestManager::ResetInterval() {
    return engine::QuarnKit::GetPlayerCohort() == GlobalGameConfig::IdABThreeHourQuestReset
               ? LevelQuests::TimeUntilNextReduced
               : LevelQuests::TimeUntilNextDefault;
}

void QuestManager::Populate() {
    LevelCache* cache = Profile::instance().levelCache();
    Level* level = Level::singleton.get();
    if (!cache || !level || level->questBatches.empty()) return;
    const int batches = static_cast<int>(level->questBatches.size());
    int& id = cache->activeQuestBatchId;
    // With three batches a stored 1 becomes 2, while a stored 2 becomes 3 and wraps to 0.
    ++id;
    if (id < 0 || id >= batches) id = 0;  // also a stored id the level no longer has
    std::vector<EQuestType> types = level->questBatches[static_cast<size_t>(id)].types;
    Utils::Shuffle(types);
    for (EQuestType type : types) {
        const QuestItem* tmpl = GetByType(type);
        if (!tmpl) continue;
        // Quests already in the set count towards the three; a type without a template takes no
        // place.
        if (cache->quests.active.size() > 2) break;
        cache->quests.active.push_back(*tmpl);
    }
    cache->quests.timeUntilNext = Utils::GetTimestamp() + ResetInterval();
    if (onRotated) onRotated(id);
}

FORECOURT_TYPE(QuestItem, QuestItem) {
    t.Field("type", &QuestItem::type);
    t.Field("name", &QuestItem::name).Doc("shown text; {amount} becomes the target");
    t.Field("dollarReward", &QuestItem::dollarReward);
    t.Field("targetAmount", &QuestItem::targetAmount);
}

FORECOURT_TYPE(QuestManager, engine::Behaviour) {
    t.Field("quests", &QuestManager::quests).Doc("quest templates, one per type");
}

}  // namespace game
