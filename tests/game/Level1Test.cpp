// The first level's content, played by the bot through the joystick, as `--autoplay` does.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/Autoplay.h"
#include "construction/BaseBuildArea.h"
#include "construction/UIBuildPrice.h"
#include "core/GameManager.h"
#include "oil/Container.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "ui/UIVictoryWindow.h"

using namespace game;

namespace {

class Level1Test : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Random::InitState(3);
        Profile::earnedThisRun = 0;
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
    }
    void TearDown() override {
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    engine::World world;
    engine::InputSystem input;
};

TEST_F(Level1Test, EachBotFillUpPaysAndDrawsExactlyItsArithmetic) {
    Autoplay bot;
    world.RunFrames(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    Container* tank = world.FindObjectOfType<Container>();
    ASSERT_NE(tank, nullptr);
    const float fullTank = tank->amount;

    // A regular car: 100 - 5 units at 0.6 is 57, accrued over 101 steps, paid in 4-dollar bills;
    // until a tank has ever been full each step draws 0.4.
    const int billsPerFillUp = 56;
    const float oilPerFillUp = 101 * 0.4f;
    std::vector<float> tankAfter;
    std::vector<long long> earnedAfter;
    int seen = 0;
    for (int frame = 0; frame < 60 * 150 && seen < 2; ++frame) {
        world.Step(1 / 60.0f);
        int filled = Profile::instance().levelCache()->statistics.vehiclesFilledUp;
        if (filled > seen) {
            seen = filled;
            tankAfter.push_back(tank->amount);
            world.RunSeconds(2.5f);  // every bill of the payment reaches the player
            earnedAfter.push_back(Profile::earnedThisRun);
        }
    }
    ASSERT_EQ(seen, 2) << "the bot serves two cars before the tank runs dry";
    EXPECT_NEAR(tankAfter[0], fullTank - oilPerFillUp, 1e-3f);
    EXPECT_NEAR(tankAfter[1], fullTank - 2 * oilPerFillUp, 1e-3f);
    EXPECT_EQ(earnedAfter[1] - earnedAfter[0], billsPerFillUp);
    EXPECT_GE(earnedAfter[0], 100 + billsPerFillUp) << "the money pile and the first payment";
}

TEST_F(Level1Test, OnceTheTankRunsDryTheBotHaulsBarrelsAndServesAgain) {
    Autoplay bot;
    world.RunSeconds(150.0f);
    LevelCache& cache = *Profile::instance().levelCache();
    EXPECT_NE(std::find(cache.cameraTravels.begin(), cache.cameraTravels.end(), ECameraTravelType::OilTanks), cache.cameraTravels.end());
    EXPECT_GE(cache.statistics.oilTanksFilledUp, 1) << "barrels carried from the pile fill the tank";
    EXPECT_GT(cache.statistics.vehiclesFilledUp, 2) << "the first tankful serves two cars";
}

// The build spots of the level in the order each one reveals the next.
const char* const spotOrder[] = {"Pump 1", "Pump 2", "Tank 2", "Diesel Pump 1", "Kiosk",
                                 "Diesel Pump 2", "Lemonade Stand", "Tank 3", "Pump 3", "Service Hall"};

// Hidden spots too.
BaseBuildArea* Spot(const std::string& name) {
    for (BaseBuildArea* s : engine::World::current().FindObjectsOfType<BaseBuildArea>(true))
        if (s->gameObject().name() == name) return s;
    return nullptr;
}

TEST_F(Level1Test, EachSpotRevealsTheNextAndTheLastWinsTheLevel) {
    world.RunFrames(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    LevelCache& cache = *Profile::instance().levelCache();
    for (size_t i = 0; i < std::size(spotOrder); ++i) {
        SCOPED_TRACE(spotOrder[i]);
        BaseBuildArea* spot = Spot(spotOrder[i]);
        ASSERT_NE(spot, nullptr);
        ASSERT_TRUE(spot->gameObject().activeInHierarchy());
        ASSERT_FALSE(spot->isBuilt);
        if (i + 1 < std::size(spotOrder)) {
            ASSERT_FALSE(Spot(spotOrder[i + 1])->gameObject().activeSelf()) << "hidden until this one is built";
        }
        spot->amountLeft = 0;
        spot->Build(false);
        EXPECT_TRUE(spot->content->activeInHierarchy());
        world.RunSeconds(4.0f);  // any camera overview is over
        if (i + 1 < std::size(spotOrder)) {
            BaseBuildArea* next = Spot(spotOrder[i + 1]);
            EXPECT_TRUE(next->gameObject().activeInHierarchy());
            engine::Vector3 target = next->transform().position();
            if (std::string(spotOrder[i + 1]) == "Kiosk") target = next->moneyLocation->position();
            EXPECT_EQ(engine::Vector3(cache.arrowTargetX, cache.arrowTargetY, cache.arrowTargetZ), target) << "the arrow points on";
        }
    }
    EXPECT_TRUE(GameManager::singleton->IsVictory());
    EXPECT_TRUE(UIVictoryWindow::IsOpen());
    EXPECT_EQ(Profile::instance().level, 2);
    EXPECT_TRUE(engine::GameObject::Find("Exits/To Level 2")->activeInHierarchy());
    EXPECT_EQ(cache.buildingsBuilt, 10);
    EXPECT_EQ(cache.statistics.gasKiosksBuilt, 5);
    EXPECT_EQ(cache.statistics.oilTanksBuilt, 2);
    EXPECT_EQ(GameManager::singleton->containers.size(), 3u);
    EXPECT_EQ(GameManager::singleton->GetAvailableVehiclePathsWithPumps().size(), 2u) << "both lanes open";
    EXPECT_TRUE(cache.isShopActivated);
}

TEST_F(Level1Test, ALevelSavedCompleteIsRestoredWithoutEffectsStatisticsOrASecondWin) {
    LevelCache& cache = *Profile::instance().levelCache();
    const char* const ids[] = {"L1.Pump1.Spot", "L1.Pump2.Spot", "L1.Tank2.Spot", "L1.Diesel1.Spot", "L1.Kiosk.Spot",
                               "L1.Diesel2.Spot", "L1.Stand.Spot", "L1.Tank3.Spot", "L1.Pump3.Spot", "L1.Finish.Spot"};
    for (const char* id : ids) {
        SaveObject& o = cache.GetOrSet(id);
        o.Add("isBuilt", "1");
        o.Add("amountLeft", "0");
    }
    world.RunSeconds(2.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    for (const char* name : spotOrder) {
        SCOPED_TRACE(name);
        BaseBuildArea* spot = Spot(name);
        ASSERT_NE(spot, nullptr);
        EXPECT_TRUE(spot->isBuilt);
        EXPECT_TRUE(spot->content->activeInHierarchy());
        EXPECT_FALSE(spot->buildPrice->gameObject().activeSelf());
    }
    EXPECT_EQ(cache.buildingsBuilt, 0);
    EXPECT_EQ(cache.statistics.gasKiosksBuilt, 0);
    EXPECT_EQ(cache.statistics.oilTanksBuilt, 0);
    EXPECT_FALSE(cache.isShopActivated);
    EXPECT_TRUE(world.FindObjectsOfType<engine::ParticleSystem>().empty()) << "no build effect";
    EXPECT_FALSE(GameManager::singleton->IsVictory());
    EXPECT_FALSE(UIVictoryWindow::IsOpen());
    EXPECT_EQ(Profile::instance().level, 1);
    EXPECT_TRUE(engine::GameObject::Find("Exits/To Level 2")->activeInHierarchy()) << "the way on stays open";
    EXPECT_EQ(GameManager::singleton->containers.size(), 3u);
}

}  // namespace
