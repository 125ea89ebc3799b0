// The bot's shopping on the first level: what it may spend while a build spot waits, and
// getting to a window's pad and buying there while chores and nozzle pads lie on the way.
#include <gtest/gtest.h>

#include "game/ShippedGameFixture.h"
#include "bot/Autoplay.h"
#include "bot/UpgradeShopping.h"
#include "construction/BaseBuildArea.h"
#include "construction/CustomerUpgradeArea.h"
#include "construction/UpgradeArea.h"
#include "core/GameManager.h"
#include "economy/MoneyPile.h"
#include "fuel/Pump.h"
#include "oil/Barrel.h"
#include "oil/Container.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "player/Player.h"
#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "traffic/VehiclePath.h"

namespace game {
namespace {

TEST(UpgradeShoppingBudgetTest, NearlyAffordableSpotsKeepTheMoneyAndFarOnesLeaveAShare) {
    struct Case {
        const char* what;
        int dollars;
        float income;
        int spotLeft;
        int spent;
        int upgradeBudget;
        int hireBudget;
    };
    // At 10 dollars a second: a spot within 150 keeps everything, within 400 it still keeps
    // the upgrade money; past that an upgrade may take 300 and a hire 600 between two builds.
    const Case cases[] = {
        {"spot 100 away", 500, 10.0f, 600, 0, 0, 0},
        {"spot 300 away: hires only", 500, 10.0f, 800, 0, 0, 500},
        {"spot far", 1000, 10.0f, 3000, 0, 300, 600},
        {"part of the share spent", 1000, 10.0f, 3000, 250, 50, 350},
        {"share spent", 1000, 10.0f, 3000, 700, 0, 0},
        {"capped by the balance", 200, 10.0f, 3000, 0, 200, 200},
        {"no income yet", 1000, 0.0f, 3000, 0, 0, 0},
        {"already affordable", 1000, 10.0f, 900, 0, 0, 0},
        {"nothing left to build", 1000, 10.0f, -1, 500, 1000, 1000},
    };
    for (const Case& c : cases) {
        ShopSituation s;
        s.dollars = c.dollars;
        s.incomePerSecond = c.income;
        s.nextSpotLeft = c.spotLeft;
        s.spentSinceBuild = c.spent;
        EXPECT_EQ(UpgradeShopping::Budget(s), c.upgradeBudget) << c.what;
        EXPECT_EQ(UpgradeShopping::Budget(s, true), c.hireBudget) << c.what;
    }
}

class UpgradeShoppingTest : public fixtures::ShippedGameFixture {
protected:
    UpgradeShoppingTest() : ShippedGameFixture(5) {}

    // Level 1 with no build spot offered (nothing to save for) and the start's money pile taken.
    void StartWithoutSpots(int dollars) {
        world.RunFrames(5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
        for (BaseBuildArea* spot : world.FindObjectsOfType<BaseBuildArea>()) spot->gameObject().SetActive(false);
        for (MoneyPile* pile : world.FindObjectsOfType<MoneyPile>()) pile->gameObject().SetActive(false);
        Profile::instance().dollars = dollars;
    }
    Pump* LanePump(const std::string& lane, const std::string& name) {
        for (const auto& path : GameManager::singleton->paths)
            if (path && path->gameObject().name() == lane)
                for (const auto& pump : path->pumps)
                    if (pump && pump->gameObject().name() == name) return pump.get();
        return nullptr;
    }
};

// The customer pad lies beyond the second diesel pump's nozzle pad: walking straight there
// took the nozzle, and a bot holding one never shops.
TEST_F(UpgradeShoppingTest, WalksAroundANozzlePadToTheWindowAndBuys) {
    Autoplay bot;
    StartWithoutSpots(1000);
    Pump* diesel = LanePump("Diesel", "Pump 2");
    ASSERT_NE(diesel, nullptr);
    diesel->gameObject().SetActive(true);
    std::vector<CustomerUpgradeArea*> pads = world.FindObjectsOfType<CustomerUpgradeArea>(true);
    ASSERT_EQ(pads.size(), 1u);
    pads[0]->gameObject().SetActive(true);
    Player& player = *Player::singleton;
    player.transform().SetPosition(engine::Vector3(-1.0f, 0.0f, 4.2f));
    world.RunFrames(2);
    const engine::Vector3 start = player.transform().position();
    ASSERT_NEAR(start.x, -1.0f, 0.1f);
    ASSERT_NE(UpgradeShopping::Approach(start, pads[0]->transform().position()), pads[0]->transform().position())
        << "the straight line crosses the nozzle pad";

    LevelCache& cache = *Profile::instance().levelCache();
    const int upgrades = cache.statistics.totalUpgrades;
    for (int frame = 0; frame < 60 * 20 && cache.statistics.totalUpgrades == upgrades; ++frame) {
        world.Step(1 / 60.0f);
        ASSERT_EQ(player.GetCurrentPistol(), nullptr) << "took a nozzle on the way, frame " << frame;
    }
    EXPECT_GT(cache.statistics.totalUpgrades, upgrades) << "bought a customer upgrade";
    EXPECT_LT(Profile::instance().dollars, 1000);
}

// Chores came before shopping, so a bot busy with barrels rarely got to the pad to hire
// the staff who would take chores off it.
TEST_F(UpgradeShoppingTest, LeavesTheBarrelRunToHireAPumpAssistant) {
    // No videos, so the hire is a paid one at the upgrade pad.
    engine::SdkConfig noVideos;
    noVideos.adAnswer = engine::AdAnswer::None;
    std::string error;
    ASSERT_TRUE(engine::Sdk::Configure(noVideos, error)) << error;
    Autoplay bot;
    StartWithoutSpots(0);
    for (const std::string& name : {"Pump 1", "Pump 2"}) {
        Pump* pump = LanePump("Regular", name);
        ASSERT_NE(pump, nullptr) << name;
        pump->gameObject().SetActive(true);
    }
    for (UpgradeArea* pad : world.FindObjectsOfType<UpgradeArea>(true)) pad->gameObject().SetActive(true);
    GameManager& gm = *GameManager::singleton;
    for (const auto& tank : gm.containers)
        if (tank) tank->amount = 0.0f;
    for (const auto& barrel : gm.barrels)
        if (barrel) {
            barrel->isActive = true;
            if (barrel->collider) barrel->collider->SetEnabled(true);
        }
    for (int frame = 0; frame < 60 * 40 && bot.goal() != "pick barrels"; ++frame) world.Step(1 / 60.0f);
    ASSERT_EQ(bot.goal(), "pick barrels");

    Profile::instance().dollars = 2000;
    world.RunFrames(30);
    EXPECT_EQ(bot.goal(), "walk to upgrades");
    LevelCache& cache = *Profile::instance().levelCache();
    world.RunSeconds(20.0f);
    ASSERT_FALSE(cache.peopleList.empty()) << "bot is still at " << bot.goal();
    EXPECT_EQ(cache.peopleList.front().type, EUpgradeType::PumpAssistant);
    EXPECT_EQ(gm.GetAssistantsCount(), 1);
}

}  // namespace
}  // namespace game
