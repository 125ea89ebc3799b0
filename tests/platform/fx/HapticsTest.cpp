/*
 * Checks that haptic requests go to the innermost live sink and that each kind maps to a nonzero
 * rumble. Sinks nest by scope: a recorder takes over while it lives and then hands back to the one
 * before it.
 */
#include <gtest/gtest.h>

#include "platform/fx/Haptics.h"
#include "platform/fx/RecordingHapticsSink.h"

using namespace engine;

TEST(HapticsTest, RequestsReachTheInstalledSinkInOrder) {
    Haptics::Play(HapticType::Success);  // no sink: dropped
    {
        RecordingHapticsSink outer;
        {
            RecordingHapticsSink inner;
            Haptics::Play(HapticType::LightImpact);
            Haptics::Play(HapticType::Success);
            EXPECT_EQ(inner.played, (std::vector<HapticType>{HapticType::LightImpact, HapticType::Success}));
        }
        Haptics::Play(HapticType::LightImpact);
        EXPECT_EQ(outer.played, (std::vector<HapticType>{HapticType::LightImpact})) << "inner restored outer";
    }
    EXPECT_EQ(Haptics::sink(), nullptr);
}

TEST(HapticsTest, EveryKindHasARumble) {
    // Walks the enum by number, so Failure must stay the last value for this to cover every kind.
    for (int k = 0; k <= static_cast<int>(HapticType::Failure); ++k) {
        RumblePattern p = Haptics::RumbleFor(static_cast<HapticType>(k));
        EXPECT_GT(p.milliseconds, 0) << k;
        EXPECT_GT(p.lowFrequency + p.highFrequency, 0.0f) << k;
    }
    EXPECT_GT(Haptics::RumbleFor(HapticType::Success).milliseconds, Haptics::RumbleFor(HapticType::LightImpact).milliseconds);
}
