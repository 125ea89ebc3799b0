/*
 * Holds the upgrade step, the cohort names and a test that tells staff kinds from other upgrades.
 */
#pragma once
#include <array>

#include "persistence/Enums.h"

namespace game {

// Game-wide constants: upgrade maxima and the publisher's A/B cohort names.
struct GlobalGameConfig {
    static constexpr float upgradeAddNum = 0.3f;
    static float GetMaximum(EUpgradeType type);
    // Relies on the enum's numbering: OilAssistant_Specal_3 at 11 is staff, AssistantSpeed at 12
    // is not, so a new staff kind needs a value below 12.
    static bool IsStaffKind(EUpgradeType type) { return static_cast<int>(type) < 12; }

    static inline const char* IdABTestExtraAssistantBestOffer = "Extra Assistant, Best Offer";
    static inline const char* IdABTestRushHourBestOffer = "Rush Hour, Best Offer";
    static inline const char* IdABTestSoundEffects = "Sound Effects";
    static inline const char* IdABThreeHourQuestReset = "3 Hour Quest Reset";
    static inline const char* IdABTestCounterRVCapped = "Counter RV Capped";
    static inline const char* IdABTestRopeSnapping = "Rope Snapping";
};

}  // namespace game
