// The bot's quests and billboard deals: on the shipped first level it claims the quests it
// has finished, and in the billboard fixture level it takes a deal whose campaign pays the bank.
#include <gtest/gtest.h>

#include "bot/Autoplay.h"
#include "economy/Bank.h"
#include "game/ShippedGameFixture.h"
#include "persistence/Profile.h"
#include "quests/Billboard.h"
#include "quests/UIQuests.h"
#include "quests/UISlotQuest.h"

namespace game {
namespace {

class QuestClaimingTest : public fixtures::ShippedGameFixture {
protected:
    QuestClaimingTest() : ShippedGameFixture(7) {}
    // The callbacks are static and hold references to a test's local counters. Left set, they
    // would reach into dead variables when a later test claims a quest or starts a campaign.
    void TearDown() override {
        UISlotQuest::onClaimed = nullptr;
        Billboard::onCampaignStarted = nullptr;
        ShippedGameFixture::TearDown();
    }
};

TEST_F(QuestClaimingTest, TheBotOpensTheQuestWindowAndClaimsEveryFinishedQuestByVideo) {
    Autoplay bot;
    int claimed = 0, rewards = 0;
    UISlotQuest::onClaimed = [&](const QuestItem&, int reward) {
        ++claimed;
        rewards += reward;
    };
    // Lets Main hand over to Level 1, whose cache must hold its three active quests before they
    // can be finished by hand.
    world.RunSeconds(2.0f, 1.0f / 60.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    Profile& p = Profile::instance();
    p.hasActivatedQuests = true;
    LevelCache& cache = *p.levelCache();
    ASSERT_EQ(cache.quests.active.size(), 3u);
    int expected = 0;
    for (const QuestItem& q : cache.quests.active) {
        // The quest's type indexes the counter table, which gives the statistics field that quest
        // watches. Raising it to the target finishes the quest without playing for it.
        cache.statistics.*LevelStatistics::Counters().at(static_cast<size_t>(q.type)).member = q.targetAmount;
        // A claim by video pays double: a reward of 50 would add 100 here.
        expected += 2 * q.dollarReward;
    }
    world.RunSeconds(10.0f, 1.0f / 60.0f);
    EXPECT_EQ(claimed, 3);
    EXPECT_EQ(rewards, expected);
    EXPECT_TRUE(cache.quests.active.empty());
    EXPECT_TRUE(cache.hasOpenedQuests);
    ASSERT_TRUE(UIQuests::singleton);
    // The ten seconds must cover opening the window, all three claims and closing it again.
    EXPECT_FALSE(UIQuests::singleton->IsOpen());
}

TEST_F(QuestClaimingTest, TheBotTakesABillboardDealAndItsCampaignPaysTheBank) {
    std::string error;
    // SetUp has already loaded the shipped Main, so the content root is switched and Main loaded
    // again before the bot is made.
    ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/billboard", error)) << error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
    Autoplay bot;
    int campaigns = 0;
    Billboard::onCampaignStarted = [&](const BillboardCompanyItem&) { ++campaigns; };
    world.RunSeconds(60.0f, 1.0f / 60.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    std::vector<Billboard*> boards = world.FindObjectsOfType<Billboard>();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(campaigns, 1);
    // The deal must still be running after the minute, with its income already in the bank.
    EXPECT_TRUE(boards[0]->IsAdvertisingInProgress());
    ASSERT_TRUE(boards[0]->bank);
    EXPECT_GT(boards[0]->bank->currentAmount, 0.0f);
    EXPECT_EQ(Profile::instance().levelCache()->statistics.billboardAdCampaigns, 1);
}

}  // namespace
}  // namespace game
