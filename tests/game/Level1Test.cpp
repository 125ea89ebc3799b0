// The first level's content, played by the bot through the joystick, as `--autoplay` does.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/Autoplay.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "oil/Container.h"
#include "persistence/Profile.h"
#include "player/Player.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleFuelAmount.h"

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

TEST_F(Level1Test, TheTemplatesTurnWheelsShowGaugesAndCountdownsAndThePumpStreamsAndHums) {
    engine::SdkConfig soundCohort;
    soundCohort.cohort = "Sound Effects";  // the only cohort that hears pumps
    std::string error;
    ASSERT_TRUE(engine::Sdk::Configure(soundCohort, error)) << error;
    Autoplay bot;
    world.RunFrames(5);
    Level* level = Level::singleton.get();
    ASSERT_NE(level, nullptr);
    for (const auto& t : level->vehicles) {
        SCOPED_TRACE(t->gameObject().name());
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->imageForeground && t->fuelAmount->imageIcon) << "gauge";
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->timer && t->fuelAmount->textTimer) << "countdown";
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->vehicle.get() == t.get());
        EXPECT_TRUE(t->arrow && t->animator && !t->effects.empty());
    }

    // The first car drives in on turning wheels.
    Vehicle* car = world.FindObjectOfType<Vehicle>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->wheels.size(), 4u);
    const engine::Quaternion before = car->wheels[0]->localRotation();
    const engine::Vector3 from = car->transform().position();
    world.RunFrames(3);
    EXPECT_GT(engine::Vector3::Distance(from, car->transform().position()), 0.1f);
    EXPECT_GT(engine::Quaternion::Angle(before, car->wheels[0]->localRotation()), 1.0f);

    // The bot plugs the nozzle in: the stream shows, the pump hums, the gauge rises.
    Pump* filling = nullptr;
    for (int frame = 0; frame < 60 * 60 && !filling; ++frame) {
        world.Step(1 / 60.0f);
        for (Pump* p : world.FindObjectsOfType<Pump>())
            if (p->GetAttachedVehicleToPistol() && !p->GetAttachedVehicleToPistol()->IsFilled()) filling = p;
    }
    ASSERT_NE(filling, nullptr) << "no fill-up within a minute";
    world.RunFrames(10);
    BaseVehicle* served = filling->GetAttachedVehicleToPistol();
    ASSERT_NE(served, nullptr);
    ASSERT_TRUE(filling->pistol->particleRenderer);
    EXPECT_TRUE(filling->pistol->particleRenderer->enabled());
    EXPECT_TRUE(filling->audioSource && filling->audioSource->isPlaying());
    ASSERT_TRUE(served->fuelAmount);
    EXPECT_TRUE(served->fuelAmount->gameObject().activeInHierarchy());
    EXPECT_GT(served->fuelAmount->imageForeground->fillAmount, 0.05f);
    world.RunSeconds(2.5f);
    EXPECT_FALSE(filling->pistol->particleRenderer->enabled()) << "done";
    EXPECT_FALSE(filling->audioSource->isPlaying());

    // A VIP assigned a pump counts down from its minute.
    auto vipTemplate = std::find_if(level->vehicles.begin(), level->vehicles.end(), [](const auto& t) { return t->isVip; });
    ASSERT_NE(vipTemplate, level->vehicles.end());
    BaseVehicle* vip = engine::Instantiate(**vipTemplate, engine::Vector3(0, 0, -200), engine::Quaternion::identity);
    vip->currentPump = filling;
    world.RunFrames(2);
    EXPECT_TRUE(vip->fuelAmount->timer->activeInHierarchy());
    EXPECT_EQ(vip->fuelAmount->textTimer->text.substr(0, 4), "00:5");

    ASSERT_TRUE(engine::Sdk::Configure(engine::SdkConfig{}, error)) << error;
}

TEST_F(Level1Test, ScriptedMouseAndKeysStartTheRunAndWalkThePlayerLikeTheWindow) {
    // The left button drags finger 0 exactly as the window's mouse does; the keys walk the
    // player whenever the joystick is idle.
    std::string error;
    auto script = engine::InputScript::Parse(R"(
{"t":0.5,"mouse":"down","button":0,"x":640,"y":200}
{"t":0.6,"mouse":"move","x":760,"y":200}
{"t":2.0,"mouse":"up","button":0,"x":760,"y":200}
{"t":3.0,"key":"down","code":"UpArrow"}
{"t":4.0,"key":"up","code":"UpArrow"}
{"t":4.5,"key":"down","code":"A"}
{"t":5.5,"key":"up","code":"A"}
)", "walk.jsonl", error);
    ASSERT_TRUE(script) << error;
    engine::InputScriptPlayer replay(*script);
    world.RunSeconds(0.4f, 1 / 60.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    GameManager* gm = GameManager::singleton.get();
    Player* player = world.FindObjectOfType<Player>();
    ASSERT_TRUE(gm && player);
    EXPECT_TRUE(gm->IsWaiting());

    struct Leg {
        const char* label;
        float from, until;        // seconds since the start
        engine::Vector3 heading;  // the way the player must have gone, or zero for standing
    };
    const Leg legs[] = {
        {"the press starts the run; the drag walks right", 0.6f, 1.9f, {1, 0, 0}},
        {"released: still from the next step", 2.0f, 2.9f, {0, 0, 0}},
        {"Up arrow walks forward", 3.0f, 3.9f, {0, 0, 1}},
        {"A walks left", 4.5f, 5.4f, {-1, 0, 0}},
        {"keys up: still", 5.5f, 6.5f, {0, 0, 0}},
    };
    auto runTo = [&](float t) { world.RunSeconds(t - static_cast<float>(engine::Time::unscaledTimeAsDouble), 1 / 60.0f); };
    for (const Leg& leg : legs) {
        runTo(leg.from);
        world.Step(1 / 60.0f);  // the frame the input lands in still steps the old way
        const engine::Vector3 start = player->transform().position();
        runTo(leg.until);
        engine::Vector3 moved = player->transform().position() - start;
        moved.y = 0;
        if (leg.heading == engine::Vector3::zero) {
            EXPECT_LT(moved.magnitude(), 1e-3f) << leg.label;
        } else {
            EXPECT_GT(moved.magnitude(), 1.0f) << leg.label;
            EXPECT_GT(engine::Vector3::Dot(moved.normalized(), leg.heading), 0.9f) << leg.label;
        }
        EXPECT_TRUE(gm->IsInProgress()) << leg.label;
    }
}

}  // namespace
