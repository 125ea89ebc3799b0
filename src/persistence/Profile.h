#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/Enums.h"
#include "persistence/LevelCache.h"

namespace game {

// Where credited dollars come from, as the balance report tells them apart.
enum class EIncomeSource { Fuel, Bank, Quest, Offer, Gift, Pile, Other };
inline constexpr int kIncomeSourceCount = 7;
inline constexpr const char* kIncomeSourceNames[kIncomeSourceCount] = {"fuel", "banks", "quests", "offers", "gifts", "pile", "other"};

struct ProfileSettings {
    bool isMusicEnabled = true;
    bool useVibrations = true;
};

// All progress of the player: one object for the whole run, stored as one JSON text under
// ZK_Profile_40 in the key-value store when the application pauses, resumes, changes focus
// or quits.
class Profile {
public:
    static constexpr const char* ProfileKeyPrefix = "ZK_Profile_";
    static constexpr int ProfileVersionId = 40;

    // The in-memory profile: read from the store, or made new, on first access.
    // Asked many times a frame: the made profile is returned inline.
    static Profile& instance() { return current_ ? *current_ : MakeInstance(); }
    static bool HasInstance() { return current_ != nullptr; }

    int level = 1;
    int cacheId = 0;
    int dollars = 0;
    ESkinType activeSkin = ESkinType::Default;
    ProfileSettings settings;
    // Absent (written as null) for a stored profile that had none.
    std::optional<std::vector<ESkinType>> skins;
    std::vector<LevelCache> levelCacheItems;
    bool canSaveToCache = true;
    bool shouldFlushProfile = false;
    EMoveLevelType moveLevelType = EMoveLevelType::None;
    bool hasFilledUpTank = false;
    bool hasEquippedScooter = false;
    bool hasActivatedQuests = false;

    // The current level's cache; null when cacheId is outside the list.
    LevelCache* levelCache() {
        if (cacheId < 0 || cacheId >= static_cast<int>(levelCacheItems.size())) return nullptr;
        return &levelCacheItems[static_cast<size_t>(cacheId)];
    }

    std::string GetJson() const;
    // Parses a stored text with the reading rules; null (and a reason) when it is not a profile.
    static std::unique_ptr<Profile> Parse(const std::string& text, std::string& error);
    static std::unique_ptr<Profile> Load();
    // False when the store refused the write (it has logged why); the stored text is then
    // the one before.
    bool Save() const;
    // Whether the latest Save failed: a run that ends so has lost progress.
    static bool LastSaveFailed() { return lastSaveFailed_; }
    // Deletes the stored profile and drops the one in memory.
    static void Flush();

    void AddDollars(int amount, EIncomeSource source = EIncomeSource::Other);
    int RemoveDollars(int amount);
    bool HasDollars(int amount) const { return dollars >= amount; }
    void ResetDollars();
    void IncrementLevel();
    // Seconds played over every level, for run reports and save traces.
    float TotalTimePlayed() const;

    static std::string GetProfileKey();
    // Levels in the game: the scenes in the build less the bootstrap scene.
    static int LevelCount();

    // Seams to the layers above: the HUD's income factor (2 during the double-income boost)
    // and the game manager's dollar-change notification.
    static inline std::function<int()> incomeFactor;
    // Dollars credited since the program started, for run reports; not stored.
    static inline long long earnedThisRun = 0;
    // The same dollars by where they came from, for the balance report; not stored.
    static inline std::array<long long, kIncomeSourceCount> earnedBySource{};
    static inline std::function<void()> dollarsChanged;

private:
    void Write(JsonText& o) const;
    void CreateProfile();
    // A stored profile made before levels were added gets caches for the new ones.
    void EnsureLevelCaches();
    void NotifyDollars() const;

    static Profile& MakeInstance();
    static inline std::unique_ptr<Profile> current_;
    static inline bool lastSaveFailed_ = false;
    static inline bool keepStoredText_ = false;
};

}  // namespace game
