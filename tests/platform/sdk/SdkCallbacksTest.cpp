/*
 * Checks when posted SDK calls run. Without a World they wait in the queue of SdkCallbacks until
 * Pump; with one they are handed to it and run on its next step. Ads and publisher videos deliver
 * their answers by the same route, so they follow the same rule.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/sdk/QuarnKit.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkCallbacks.h"
#include "platform/sdk/kvel/ADManager.h"

using namespace engine;

namespace {

class SdkCallbacksTest : public ::testing::Test {
protected:
    // Sdk state is static, so it is cleared before and after each test; no presenter is set here,
    // which leaves the built-in one to answer.
    void SetUp() override { Sdk::Reset(); }
    void TearDown() override { Sdk::Reset(); }
};

TEST_F(SdkCallbacksTest, WithoutWorldAnswersWaitForPump) {
    // A World left alive elsewhere would take the answers, and the pending count below would be 0.
    ASSERT_EQ(World::instance(), nullptr);
    std::optional<Kvel::ADResult> video;
    std::optional<bool> publisherVideo;
    Kvel::ADManager::OpenAd("buff_mfzs", [&](Kvel::ADResult r, const Kvel::ADParam&) { video = r; });
    QuarnKit::ShowRewardedVideo([&](bool watched) { publisherVideo = watched; });
    EXPECT_FALSE(video);
    EXPECT_FALSE(publisherVideo);
    EXPECT_EQ(SdkCallbacks::pending(), 2u);
    SdkCallbacks::Pump();
    ASSERT_TRUE(video);
    EXPECT_EQ(*video, Kvel::ADResult::Success) << "the built-in presenter: ready and watched";
    ASSERT_TRUE(publisherVideo);
    EXPECT_TRUE(*publisherVideo);
}

TEST_F(SdkCallbacksTest, PumpRunsCallsQueuedByCalls) {
    std::string order;
    SdkCallbacks::Post([&] {
        order += "a";
        SdkCallbacks::Post([&] { order += "c"; });
    });
    SdkCallbacks::Post([&] { order += "b"; });
    // Calls run in the order posted: "c" is queued while "a" runs, behind "b", and the same Pump
    // still runs and counts it.
    EXPECT_EQ(SdkCallbacks::Pump(), 3u);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(SdkCallbacks::pending(), 0u);
}

TEST_F(SdkCallbacksTest, WithWorldCallsRunBeforeTheNextFrame) {
    World world;
    int ran = 0;
    SdkCallbacks::Post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(SdkCallbacks::pending(), 0u) << "handed to the World, not queued here";
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(ran, 1);
}

}  // namespace
