#pragma once
#include <array>
#include <string>
#include <vector>

#include "persistence/Enums.h"
#include "persistence/SaveObject.h"
#include "platform/reflect/Json.h"

namespace game {

class JsonText;

struct Upgrade {
    EUpgradeType type = EUpgradeType::PumpAssistant;
    float amount = 0.3f;
};

struct LevelStatistics {
    int vehiclesFilledUp = 0;
    int oilTanksFilledUp = 0;
    int vipVehiclesFilledUp = 0;
    int dieselVehiclesFilledUp = 0;
    int totalUpgrades = 0;
    int gasKiosksBuilt = 0;
    int oilTanksBuilt = 0;
    int billboardAdCampaigns = 0;
    int helicoptersFilledUp = 0;
    int airplanesFilledUp = 0;

    // The counter a quest type follows; 0 for a type outside the table.
    int GetByType(EQuestType type) const;

    struct Counter {
        const char* name;
        int LevelStatistics::*member;
    };
    // Every counter in stored order, which is also the order of EQuestType.
    static const std::array<Counter, 10>& Counters();
};

// A quest as stored (and as a level's quest template).
struct QuestItem {
    EQuestType type = EQuestType::VehiclesFilledUp;
    std::string name;
    int dollarReward = 0;
    int targetAmount = 0;

    // `name` with every "{amount}" replaced by the target.
    std::string GetName() const;
    void GetName(std::string& out) const;  // into `out`, reusing its memory
    // The counter this quest follows, in the current level's cache.
    int GetCurrentAmount() const;
    // Progress as "7/20", never above the target.
    std::string GetProgress() const;
    bool IsClaimable() const { return GetCurrentAmount() >= targetAmount; }
};

struct LevelQuests {
    static constexpr int TimeUntilNextDefault = 43200;
    static constexpr int TimeUntilNextReduced = 10800;
    static constexpr float MaxAmount = 3.0f;

    int timeUntilNext = 0;
    std::vector<QuestItem> active;

    bool HasByType(EQuestType type) const;
};

// One hired staff member.
struct PeopleInfo {
    int id = 0;
    EUpgradeType type = EUpgradeType::PumpAssistant;
    std::string name;
    int level = 0;
    int qinheli = 0;  // affinity
    int meili = 0;    // charm
    int sudu = 0;     // speed
    bool isSpecail = false;
};

// Everything one level remembers, inside the profile.
class LevelCache {
public:
    // Room for one entry of every upgrade kind, so a purchase made in play takes no memory.
    LevelCache() { upgrades.reserve(static_cast<size_t>(EUpgradeType::BarrelSpawnSpeed) + 1); }

    std::vector<SaveObject> saveObjects;
    std::vector<Upgrade> upgrades;
    std::vector<ECameraTravelType> cameraTravels;
    std::vector<std::string> cameraPointerHistory;
    LevelStatistics statistics;
    LevelQuests quests;
    std::vector<PeopleInfo> peopleList;
    float timePlayed = 0.0f;
    float pumpAssistantSpeed = 2.5f;
    float oilAssistantSpeed = 1.5f;
    int maxPlayerBackpackSize = 4;
    int maxAssistantBackpackSize = 1;
    int oilContainerFloors = 0;
    int gasQuality = 0;
    int customerSpawnInterval = 4;
    int barrelUnloadSpeed = 1;
    int vipPopularity = 0;
    int vipTips = 0;
    bool isShopActivated = false;
    int buildingsBuilt = 0;
    bool hasSpawnedInitialWasherVehicles = false;
    bool hasCompletedWasherOnboarding = false;
    bool isWasherActive = false;
    float arrowTargetX = 0.0f;
    float arrowTargetY = 0.0f;
    float arrowTargetZ = 0.0f;
    bool isCompleted = false;
    int activeQuestBatchId = -1;
    bool hasOpenedQuests = false;

    // The save object of `key`, created on first use. An empty key is a level-data fault:
    // it is logged as "Empty cache key!" and answered with a scratch object that is not kept.
    SaveObject& GetOrSet(const std::string& key);

    // Where the guidance arrow points; (0, 0, 0) clears it.
    void SetArrowTarget(float x, float y, float z) {
        arrowTargetX = x;
        arrowTargetY = y;
        arrowTargetZ = z;
    }

    bool AddUpgrade(EUpgradeType type);
    void RemoveUpgrade(EUpgradeType type);
    Upgrade* GetUpgradeByType(EUpgradeType type);
    bool CanUpgrade(EUpgradeType type);
    // These two read the current level's cache of the profile, whichever cache they are
    // called on.
    bool IsUpgraded(EUpgradeType type) const;
    float GetUpgradeProgress(EUpgradeType type) const;

    int GetOilContainerMaxAmount() const { return oilContainerFloors * 10 + 100; }
    bool ShouldShowOnboardingInstructions() const;
    void ResetQuests();

    void Write(JsonText& out) const;
    // Applies the members present in `j`; false (with a reason) when a member has the wrong
    // type.
    bool Read(const engine::Json& j, std::string& error);

private:
    SaveObject* Get(const std::string& key);
};

}  // namespace game
