#pragma once
#include <functional>
#include <string>
#include <vector>

#include "persistence/LevelCache.h"
#include "platform/core/Behaviour.h"

namespace game {

// Keeps the level's quest set: makes the first one, replaces it from the next batch when its
// stored rotation time has passed (restarting every statistics counter), and rings once when
// a quest becomes claimable. The set itself lives in the level cache.
class QuestManager : public engine::Behaviour {
public:
    static inline engine::Ref<QuestManager> singleton;

    std::vector<QuestItem> quests;  // the level's templates; the first of each type is used

    void Awake() override;
    void Update() override;

    bool HasClaimable() const;
    const QuestItem* GetByType(EQuestType type) const;
    // Time left until the next set, "hh:mm:ss" (hours of the day part).
    std::string GetFormattedTime() const;
    // The next batch's quests: at most three, in shuffled order.
    void Populate();
    // Seconds between rotations for the player's cohort.
    static int ResetInterval();

    // Told of every new set, with its batch; for run reports.
    static inline std::function<void(int batchId)> onRotated;

private:
    bool hasClaimable = false;
};

}  // namespace game
