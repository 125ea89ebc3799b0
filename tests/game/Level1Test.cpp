// The first level's content, played by the bot through the joystick, as `--autoplay` does.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ShippedGameFixture.h"
#include "bot/Autoplay.h"
#include "construction/BaseBuildArea.h"
#include "construction/UIBuildPrice.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "monetization/GetMoney.h"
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
#include "platform/render/ParticleSystem.h"
#include "ui/UIVictoryWindow.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleFuelAmount.h"

using namespace game;

namespace {

class Level1Test : public fixtures::ShippedGameFixture {
protected:
    Level1Test() : ShippedGameFixture(3) {}
};

// Plays until two cars have been served and takes two readings for each: the oil right when the
// count of filled vehicles rises, and the earnings after the bills have had time to arrive. The
// readings are then compared with the worked-out cost and pay of one fill-up.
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
    // A full fill-up draws 101 x 0.4 = 40.4 units from the tank.
    const float oilPerFillUp = 101 * 0.4f;
    std::vector<float> tankAfter;
    std::vector<long long> earnedAfter;
    int seen = 0;
    // The limit of 9000 steps, 150 seconds, ends the loop if the bot gets stuck. The waits for
    // bills inside the loop come on top of it.
    for (int frame = 0; frame < 60 * 150 && seen < 2; ++frame) {
        world.Step(1 / 60.0f);
        int filled = Profile::instance().levelCache()->statistics.vehiclesFilledUp;
        if (filled > seen) {
            seen = filled;
            // The tank has to be read before the wait below, during which the next car could
            // already start drawing oil.
            tankAfter.push_back(tank->amount);
            world.RunSeconds(2.5f);  // every bill of the payment reaches the player
            earnedAfter.push_back(Profile::earnedThisRun);
        }
    }
    ASSERT_EQ(seen, 2) << "the bot serves two cars before the tank runs dry";
    EXPECT_NEAR(tankAfter[0], fullTank - oilPerFillUp, 1e-3f);
    EXPECT_NEAR(tankAfter[1], fullTank - 2 * oilPerFillUp, 1e-3f);
    // The expected 56 is in dollars, not a number of bills: 57 makes fourteen whole bills of 4,
    // and the odd dollar is not paid. Subtracting the two readings removes the money pile, which
    // is part of both.
    EXPECT_EQ(earnedAfter[1] - earnedAfter[0], billsPerFillUp);
    EXPECT_GE(earnedAfter[0], 100 + billsPerFillUp) << "the money pile and the first payment";
}

// The game ships a remote configuration that spaces the cash offers two minutes apart (the
// built-in 40 s would pay a level's worth of builds in offers).
TEST_F(Level1Test, TheShippedRemoteConfigurationSpacesTheCashOffersTwoMinutesApart) {
    Autoplay bot;
    world.RunFrames(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    // A negative value means no offer has been seen yet. The loop gives up after 130 seconds, a
    // little past the expected 122.
    float firstOffer = -1.0f;
    const float start = engine::Time::time;
    while (firstOffer < 0.0f && engine::Time::time - start < 130.0f) {
        world.Step(1 / 60.0f);
        if (GetMoney::singleton && GetMoney::singleton->IsShown()) firstOffer = engine::Time::time - start;
    }
    ASSERT_TRUE(GetMoney::singleton);
    EXPECT_EQ(GetMoney::singleton->interval, 120.0f);
    // 2 + 120 gives 122. With the built-in 40 seconds the first offer would come at about 42, far
    // outside the tolerance, which only has to absorb the start-up frames and the step size.
    EXPECT_NEAR(firstOffer, 122.0f, 0.5f) << "two seconds after the level starts, then the configured interval";
}

TEST_F(Level1Test, OnceTheTankRunsDryTheBotHaulsBarrelsAndServesAgain) {
    Autoplay bot;
    world.RunSeconds(150.0f);
    LevelCache& cache = *Profile::instance().levelCache();
    EXPECT_NE(std::find(cache.cameraTravels.begin(), cache.cameraTravels.end(), ECameraTravelType::OilTanks), cache.cameraTravels.end());
    EXPECT_GE(cache.statistics.oilTanksFilledUp, 1) << "barrels carried from the pile fill the tank";
    // A third car can only be served with oil that was hauled, so more than two proves that the
    // refilled tank is used again.
    EXPECT_GT(cache.statistics.vehiclesFilledUp, 2) << "the first tankful serves two cars";
}

// The build spots of the level in the order each one reveals the next.
const char* const spotOrder[] = {"Pump 1", "Pump 2", "Tank 2", "Diesel Pump 1", "Kiosk",
                                 "Diesel Pump 2", "Lemonade Stand", "Tank 3", "Pump 3", "Service Hall"};

// Hidden spots too.
BaseBuildArea* Spot(const std::string& name) {
    // The argument true includes inactive objects; without it a spot that is still waiting to be
    // revealed would not be found. The first match by name is returned, or null if there is none.
    for (BaseBuildArea* s : engine::World::current().FindObjectsOfType<BaseBuildArea>(true))
        if (s->gameObject().name() == name) return s;
    return nullptr;
}

// Builds the ten spots one after another without a player paying for them. Each round checks that
// the successor is hidden before the build and visible after it, and that the arrow has moved on
// to it. The totals at the end then cover the whole chain.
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
        // The last spot has no successor, so the checks on the next one are left out for it.
        if (i + 1 < std::size(spotOrder)) {
            ASSERT_FALSE(Spot(spotOrder[i + 1])->gameObject().activeSelf()) << "hidden until this one is built";
        }
        // Clearing the remaining price puts the spot in the state of one that is fully paid before
        // it is built.
        spot->amountLeft = 0;
        spot->Build(false);
        EXPECT_TRUE(spot->content->activeInHierarchy());
        world.RunSeconds(4.0f);  // any camera overview is over
        if (i + 1 < std::size(spotOrder)) {
            BaseBuildArea* next = Spot(spotOrder[i + 1]);
            EXPECT_TRUE(next->gameObject().activeInHierarchy());
            engine::Vector3 target = next->transform().position();
            // For the kiosk the arrow leads to the place where money is handed over, not to the
            // spot's own position.
            if (std::string(spotOrder[i + 1]) == "Kiosk") target = next->moneyLocation->position();
            EXPECT_EQ(engine::Vector3(cache.arrowTargetX, cache.arrowTargetY, cache.arrowTargetZ), target) << "the arrow points on";
        }
    }
    EXPECT_TRUE(GameManager::singleton->IsVictory());
    EXPECT_TRUE(UIVictoryWindow::IsOpen());
    EXPECT_EQ(Profile::instance().level, 2);
    EXPECT_TRUE(engine::GameObject::Find("Exits/To Level 2")->activeInHierarchy());
    EXPECT_EQ(cache.buildingsBuilt, 10);
    // This counter follows pumps, not the spot named Kiosk: three regular and two diesel pumps
    // make 5.
    EXPECT_EQ(cache.statistics.gasKiosksBuilt, 5);
    EXPECT_EQ(cache.statistics.oilTanksBuilt, 2);
    // Tank 2 and Tank 3 join the container the level starts with.
    EXPECT_EQ(GameManager::singleton->containers.size(), 3u);
    EXPECT_EQ(GameManager::singleton->GetAvailableVehiclePathsWithPumps().size(), 2u) << "both lanes open";
    EXPECT_TRUE(cache.isShopActivated);
    int effects = 0;
    // The comparison adds 1 for each effect with that name. Instantiated copies carry the
    // "(Clone)" suffix, and one is expected for each of the ten spots.
    for (engine::ParticleSystem* fx : world.FindObjectsOfType<engine::ParticleSystem>()) effects += fx->gameObject().name() == "BuildFx(Clone)";
    EXPECT_EQ(effects, 10);
}

// Writes a finished level into the cache by hand, lets the level load, and checks that the spots
// come back built while nothing that belongs to a fresh build happens: no counters, effects, shop
// activation or victory.
TEST_F(Level1Test, ALevelSavedCompleteIsRestoredWithoutEffectsStatisticsOrASecondWin) {
    LevelCache& cache = *Profile::instance().levelCache();
    // Saved ids differ from object names, for instance "L1.Finish.Spot" where the object list has
    // "Service Hall", so the two lists can't stand in for each other.
    const char* const ids[] = {"L1.Pump1.Spot", "L1.Pump2.Spot", "L1.Tank2.Spot", "L1.Diesel1.Spot", "L1.Kiosk.Spot",
                               "L1.Diesel2.Spot", "L1.Stand.Spot", "L1.Tank3.Spot", "L1.Pump3.Spot", "L1.Finish.Spot"};
    // The entries have to be in the cache before the first frames run, because the spots take
    // their state from it when the level loads.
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
    // The cache was filled directly, so its counters start at zero, and anything above that would
    // mean that restoring was counted as building.
    EXPECT_EQ(cache.buildingsBuilt, 0);
    EXPECT_EQ(cache.statistics.gasKiosksBuilt, 0);
    EXPECT_EQ(cache.statistics.oilTanksBuilt, 0);
    EXPECT_FALSE(cache.isShopActivated);
    for (engine::ParticleSystem* fx : world.FindObjectsOfType<engine::ParticleSystem>())
        EXPECT_NE(fx->gameObject().name(), "BuildFx(Clone)") << "no build effect";
    EXPECT_FALSE(GameManager::singleton->IsVictory());
    EXPECT_FALSE(UIVictoryWindow::IsOpen());
    // A win would have moved the stored level to 2, as it does at the end of the test before this
    // one.
    EXPECT_EQ(Profile::instance().level, 1);
    EXPECT_TRUE(engine::GameObject::Find("Exits/To Level 2")->activeInHierarchy()) << "the way on stays open";
    EXPECT_EQ(GameManager::singleton->containers.size(), 3u);
}

// Goes through a vehicle's life in stages: the templates' wiring, a car driving in, a fill-up
// starting and ending, and a VIP's countdown. Each stage uses what the one before left behind,
// with the pump found in the third being handed to the VIP in the last.
TEST_F(Level1Test, TheTemplatesTurnWheelsShowGaugesAndCountdownsAndThePumpStreamsAndHums) {
    engine::SdkConfig soundCohort;
    // The cohort is chosen before the first frame, so that the level starts with it, and the last
    // line of the test puts the default configuration back for the tests that follow.
    soundCohort.cohort = "Sound Effects";  // the only cohort that hears pumps
    std::string error;
    ASSERT_TRUE(engine::Sdk::Configure(soundCohort, error)) << error;
    Autoplay bot;
    world.RunFrames(5);
    Level* level = Level::singleton.get();
    ASSERT_NE(level, nullptr);
    // These are the templates that vehicles are copied from. The chained conditions stop at the
    // first missing link, so an incomplete template is a failed check and not a crash.
    for (const auto& t : level->vehicles) {
        SCOPED_TRACE(t->gameObject().name());
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->imageForeground && t->fuelAmount->imageIcon) << "gauge";
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->timer && t->fuelAmount->textTimer) << "countdown";
        EXPECT_TRUE(t->fuelAmount && t->fuelAmount->vehicle.get() == t.get());
        EXPECT_TRUE(t->arrow && t->animator && !t->effects.empty());
    }

    // The first car drives in on turning wheels, once the bot has built the first pump.
    Vehicle* car = nullptr;
    for (int frame = 0; frame < 60 * 30 && !car; ++frame) {
        world.Step(1 / 60.0f);
        car = world.FindObjectOfType<Vehicle>();
    }
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->wheels.size(), 4u);
    // Position and wheel angle are both noted before the frames run, so a car that slides along
    // with still wheels fails, and so does one that spins its wheels on the spot.
    const engine::Quaternion before = car->wheels[0]->localRotation();
    const engine::Vector3 from = car->transform().position();
    world.RunFrames(3);
    EXPECT_GT(engine::Vector3::Distance(from, car->transform().position()), 0.1f);
    EXPECT_GT(engine::Quaternion::Angle(before, car->wheels[0]->localRotation()), 1.0f);

    // The bot plugs the nozzle in: the stream shows, the pump hums, the gauge rises.
    Pump* filling = nullptr;
    // Looks for up to a minute for a pump whose nozzle is in a vehicle that is not yet full. A
    // full one may still be attached, but its stream would already be off.
    for (int frame = 0; frame < 60 * 60 && !filling; ++frame) {
        world.Step(1 / 60.0f);
        for (Pump* p : world.FindObjectsOfType<Pump>())
            if (p->GetAttachedVehicleToPistol() && !p->GetAttachedVehicleToPistol()->IsFilled()) filling = p;
    }
    ASSERT_NE(filling, nullptr) << "no fill-up within a minute";
    // A few frames of pumping bring the gauge above the 0.05 checked below, while the fill-up is
    // still under way.
    world.RunFrames(10);
    BaseVehicle* served = filling->GetAttachedVehicleToPistol();
    ASSERT_NE(served, nullptr);
    ASSERT_TRUE(filling->pistol->particleRenderer);
    EXPECT_TRUE(filling->pistol->particleRenderer->enabled());
    EXPECT_TRUE(filling->audioSource && filling->audioSource->isPlaying());
    ASSERT_TRUE(served->fuelAmount);
    EXPECT_TRUE(served->fuelAmount->gameObject().activeInHierarchy());
    EXPECT_GT(served->fuelAmount->imageForeground->fillAmount, 0.05f);
    // By now the fill-up is over, so the same stream and sound that had to be on must be off.
    world.RunSeconds(2.5f);
    EXPECT_FALSE(filling->pistol->particleRenderer->enabled()) << "done";
    EXPECT_FALSE(filling->audioSource->isPlaying());

    // A VIP assigned a pump counts down from its minute.
    auto vipTemplate = std::find_if(level->vehicles.begin(), level->vehicles.end(), [](const auto& t) { return t->isVip; });
    ASSERT_NE(vipTemplate, level->vehicles.end());
    // The VIP is created directly from its template, away from the station, instead of waiting for
    // traffic to send one. Giving it a pump is what starts the countdown.
    BaseVehicle* vip = engine::Instantiate(**vipTemplate, engine::Vector3(0, 0, -200), engine::Quaternion::identity);
    vip->currentPump = filling;
    world.RunFrames(2);
    EXPECT_TRUE(vip->fuelAmount->timer->activeInHierarchy());
    // Matches anything from 00:50 to 00:59, so the test does not depend on the exact second but
    // still shows that the clock has left the full minute.
    EXPECT_EQ(vip->fuelAmount->textTimer->text.substr(0, 4), "00:5");

    ASSERT_TRUE(engine::Sdk::Configure(engine::SdkConfig{}, error)) << error;
}

// Replays a recorded input script and checks the player's movement leg by leg: a mouse drag, its
// release, two keys and their release. The manager must be waiting before the first event and in
// progress after each leg.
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
    // Stops just before the first event at 0.5 seconds, so the run has not been started yet.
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
    // Runs only the time still missing up to t, so rounding to whole steps does not add up over
    // the legs. Unscaled time is used, and it counts from the start of the run, like the times in
    // the script.
    auto runTo = [&](float t) { world.RunSeconds(t - static_cast<float>(engine::Time::unscaledTimeAsDouble), 1 / 60.0f); };
    for (const Leg& leg : legs) {
        runTo(leg.from);
        world.Step(1 / 60.0f);  // the frame the input lands in still steps the old way
        const engine::Vector3 start = player->transform().position();
        runTo(leg.until);
        engine::Vector3 moved = player->transform().position() - start;
        // Only movement along the ground counts; a small change in height must not fail a standing
        // leg.
        moved.y = 0;
        if (leg.heading == engine::Vector3::zero) {
            EXPECT_LT(moved.magnitude(), 1e-3f) << leg.label;
        } else {
            EXPECT_GT(moved.magnitude(), 1.0f) << leg.label;
            // A dot product above 0.9 allows about 25 degrees off the heading. The direction means
            // something because the check before it asks for more than one unit of movement.
            EXPECT_GT(engine::Vector3::Dot(moved.normalized(), leg.heading), 0.9f) << leg.label;
        }
        EXPECT_TRUE(gm->IsInProgress()) << leg.label;
    }
}

}  // namespace
