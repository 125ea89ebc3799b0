// The station fixture: the building, its kiosk with walk-in customers, the till, the lemonade
// stand by the road and passing cars, all from the shipped templates.
#include <gtest/gtest.h>

#include "bot/Autoplay.h"
#include "platform/input/InputSystem.h"

#include "core/HudFeedback.h"
#include "core/Level.h"
#include "economy/Bank.h"
#include "economy/Customer.h"
#include "economy/Door.h"
#include "economy/GasStation.h"
#include "economy/Stand.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "player/Player.h"

using namespace game;

namespace {

// Loads the station scene into a world of its own for each test and keeps the two paying places,
// the station and the stand, at hand. The profile is prepared before the load and background
// income is switched off after it, so what lands in the banks can be traced to customers and cars.
class StationSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        // Set before the scene loads, so random choices made during loading and play repeat from
        // run to run.
        engine::Random::InitState(5);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/station", error)) << error;
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        // The kiosk's build spot would have set this.
        Profile::instance().levelCacheItems.at(0).isShopActivated = true;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1", &errors)) << (errors.empty() ? "" : errors.front());
        // Level::singleton may be missing if the scene did not set one up; the null result then
        // stops at the assertion instead of crashing here.
        station = Level::singleton ? Level::singleton->gasStation.get() : nullptr;
        ASSERT_NE(station, nullptr);
        // The argument includes inactive objects, as the stand is switched on by the building and
        // may still be off.
        stand = world.FindObjectOfType<Stand>(true);
        ASSERT_NE(stand, nullptr);
        // Only customers and cars pay in this test.
        station->bank->spawnMoneyInBackground = false;
        stand->bank->spawnMoneyInBackground = false;
    }
    void TearDown() override {
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    int WalkingCustomers() const {
        int n = 0;
        // The search leaves out inactive customers waiting in the pool, and those without a path
        // are not counted.
        for (Customer* c : world.FindObjectsOfType<Customer>()) n += c->path ? 1 : 0;
        return n;
    }
    engine::World world;
    engine::InputSystem input;
    GasStation* station = nullptr;
    Stand* stand = nullptr;
};

TEST_F(StationSceneTest, CustomersWalkThroughTheDoorsFillTheTillAndThePlayerEmptiesIt) {
    world.Step(1 / 60.0f);
    EXPECT_TRUE(station->isActive);
    EXPECT_TRUE(station->roof->activeSelf());
    EXPECT_TRUE(stand->gameObject().activeInHierarchy()) << "the building's linked object";
    LevelCache& cache = *Profile::instance().levelCache();
    // Activating the building points the guide arrow at its linked object, here the stand.
    EXPECT_EQ(engine::Vector3(cache.arrowTargetX, cache.arrowTargetY, cache.arrowTargetZ), stand->transform().position());
    Bank* till = station->bank.get();
    bool doorOpened = false;
    int mostWalking = 0;
    // At most 40 simulated seconds, ending early once the till is full.
    for (int frame = 0; frame < 60 * 40 && !till->IsFull(); ++frame) {
        world.Step(1 / 60.0f);
        // Remembered across frames, since doors close again and may be shut when the loop ends.
        for (Door* d : world.FindObjectsOfType<Door>()) doorOpened = doorOpened || d->isOpened;
        mostWalking = std::max(mostWalking, WalkingCustomers());
    }
    EXPECT_TRUE(till->IsFull()) << "five customers of ten fill a till of 50";
    EXPECT_TRUE(doorOpened);
    EXPECT_GE(mostWalking, 2);
    EXPECT_EQ(till->LabelText(), "已满");

    // Walk the player onto the till.
    Player* player = Player::singleton.get();
    ASSERT_NE(player, nullptr);
    const int before = Profile::instance().dollars;
    // Cut to whole dollars, as a pickup pays, and read before the player moves because the pickup
    // empties the till.
    const int banked = static_cast<int>(till->currentAmount);
    int icons = 0;
    HudFeedback::onPickupIcon = [&](const engine::Vector3&) { ++icons; };
    player->transform().SetPosition(till->transform().position());
    world.RunSeconds(0.1f);
    // The hook is global and refers to a local counter, so it must be cleared before this test
    // returns.
    HudFeedback::onPickupIcon = nullptr;
    EXPECT_EQ(Profile::instance().dollars, before + banked);
    // One icon per dollar holds because a till of about 50 stays below the limit of 100 icons.
    EXPECT_EQ(icons, banked);
    EXPECT_LT(till->currentAmount, 10.0f) << "emptied; a bill or two may land after";
}

TEST_F(StationSceneTest, CarsDrivingPastTheStandPayItsBank) {
    world.RunSeconds(45.0f);
    EXPECT_GE(stand->bank->currentAmount, 20.0f) << "several cars have passed";
    // A car pays in several smaller bills, so a remainder would mean that part of a charge was
    // missing at this moment.
    EXPECT_EQ(static_cast<int>(stand->bank->currentAmount) % 10, 0) << "whole charges of ten";
}

TEST_F(StationSceneTest, TheBotKeepsEmptyingTheTillAndTheStand) {
    // Nothing calls the bot directly; once constructed, it acts while the world is stepped.
    Autoplay bot;
    // Switched back on, so both banks refill steadily and the bot has something to collect.
    station->bank->spawnMoneyInBackground = true;
    stand->bank->spawnMoneyInBackground = true;
    int fullFrames = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        world.Step(1 / 60.0f);
        fullFrames += station->bank->IsFull() || stand->bank->IsFull() ? 1 : 0;
    }
    EXPECT_GE(Profile::instance().dollars, 200) << "both stacks were emptied again and again";
    // 900 of the 5400 frames, so one sixth of the time, with either bank being full enough to
    // count.
    EXPECT_LT(fullFrames, 60 * 15) << "a full stack does not wait long";
}

}  // namespace
