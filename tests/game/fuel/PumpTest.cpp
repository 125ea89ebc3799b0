/*
 * Tests refuelling at one pump, from taking the nozzle to the money reaching the profile. A car is
 * put on the pump's spot, the player fetches the nozzle from the pad and plugs it in beside the
 * car, and the service then runs on simulated time while oil is drawn and the price builds up.
 * Bills appear when the service ends and fly to the player afterwards, so the tests wait once for
 * the filling and again for the money. The waits are chosen around a normal fill-up of 2 seconds.
 */
#include <functional>

#include "game/traffic/StationFixture.h"
#include "platform/fx/Rope.h"

using namespace game;
using engine::Vector3;

namespace {

// One lane with one pump at x = 40 and a car put on its spot by hand; the player serves it
// by walking onto the pump's pad and then beside the car.
class PumpTest : public fixtures::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        lane = MakeLane(1);
        // Far longer than a test lasts, so the cars under test are the ones placed by
        // ArriveAtPump.
        lane.spawn->baseSpawnInterval = 1000.0f;
        pump = lane.pumps[0];
        car = MakeTemplate("Car");
        player = MakePlayer(kAway);
        player->pumpHandLocation = &Child(&player->gameObject(), "Hand", Vector3(0.5f, 1, 0.5f))->transform();
    }

    // Puts the car on the spot and gives it the path and checkpoint it would have had after
    // driving there. The quarter second lets the pump notice it, so currentPump is set when this
    // returns.
    Vehicle* ArriveAtPump(Vehicle* tmpl) {
        Vehicle* v = Place(tmpl, Vector3(40, 0, 0));
        v->path = lane.path;
        v->checkpointIndex = 4;  // leaves toward x = 50 once served
        world.RunSeconds(0.25f);
        return v;
    }
    // Takes a Ref because a served car may already have driven off and been destroyed, in which
    // case there is nothing left to do.
    static void Drop(engine::Ref<Vehicle> v) {
        if (v) engine::Object::Destroy(&v->gameObject());
    }
    void WalkTo(const Vector3& at) {
        player->transform().SetPosition(at);
        world.RunSeconds(0.05f);
    }
    // Takes the nozzle (the pad works one second after the pump appeared) and plugs it in.
    void Plug(Vehicle* v) {
        // Waits only for what is missing: at 0.25 s it runs another 0.85 s, and later in a looping
        // test it runs nothing.
        if (engine::Time::time < 1.1f) world.RunSeconds(1.1f - engine::Time::time);
        WalkTo(kPad);
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // own checks.
        ASSERT_EQ(player->currentPistol.get(), pump->pistol.get());
        WalkTo(kBesideCar);
        ASSERT_EQ(pump->pistol->currentVehicle.get(), v);
        ASSERT_EQ(player->currentPistol.get(), nullptr);
    }

    const Vector3 kAway{100, 0, 100};
    const Vector3 kPad{40, 0, 5};
    const Vector3 kBesideCar{41, 0, 1.8f};
    Lane lane;
    Pump* pump = nullptr;
    Vehicle* car = nullptr;
    Player* player = nullptr;
};

TEST_F(PumpTest, AFullFillUpTakes101StepsAndPaysSevenBillsOfTen) {
    Vehicle* v = ArriveAtPump(car);
    ASSERT_EQ(v->currentPump.get(), pump);
    EXPECT_TRUE(pump->isOccupied);
    Plug(v);
    WalkTo(kAway);  // the bills lie until they fly off to the player
    // With the walk this makes 2.2 s, enough for the 2 s fill-up but too short for the bills to
    // have flown off.
    world.RunSeconds(2.15f);

    EXPECT_EQ(BillsOut(), std::vector<int>(7, 10));
    EXPECT_TRUE(v->IsFilled());
    EXPECT_EQ(v->currentPump.get(), nullptr);
    EXPECT_TRUE(pump->IsPistolInPlace());
    EXPECT_EQ(pump->pistol->currentVehicle.get(), nullptr);
    EXPECT_FALSE(pump->isOccupied);
    EXPECT_FLOAT_EQ(pump->dollars, 0.0f);
    // 101 steps of 0.4 draw 40.4, which leaves 59.6 in the tank.
    EXPECT_NEAR(tank->amount, 100.0f - 101 * 0.4f, 1e-3f) << "one oil draw per fill step";
    EXPECT_EQ(Profile::instance().levelCache()->statistics.vehiclesFilledUp, 1);

    world.RunSeconds(3.0f);
    EXPECT_EQ(Profile::instance().dollars, 70) << "79 paid as seven bills of 10";
    EXPECT_TRUE(BillsOut().empty());
}

TEST_F(PumpTest, VipsServedInTimePayDoublePlusATipAndLateOnesPayPlain) {
    Profile::instance().levelCache()->vipTips = 1;
    struct Case {
        const char* name;
        bool vip;
        float waited;
        long long dollars;
    };
    const Case cases[] = {
        {"regular", false, 0.0f, 70},
        {"vip in time", true, 0.0f, 150 + 50},
        {"vip past its deadline", true, 61.0f, 70},
    };
    Vehicle* vip = MakeTemplate("Vip", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile::instance().dollars = 0;
        // A fill-up draws 40.4, so three cases on one tank would need 121.2 and the last would run
        // dry.
        tank->amount = 100.0f;
        engine::Ref<Vehicle> v = ArriveAtPump(c.vip ? vip : car);
        // Set by hand after arrival, so the late case does not have to simulate a minute of
        // waiting.
        v->currentWaitingTime = c.waited;
        Plug(v);
        world.RunSeconds(2.3f);
        EXPECT_TRUE(v->IsFilled());
        world.RunSeconds(3.2f);
        EXPECT_EQ(Profile::instance().dollars, c.dollars);
        Drop(v);
        // Leaves the pad and the car, so that the next Plug enters both afresh.
        WalkTo(kAway);
    }
}

TEST_F(PumpTest, TheSpeedBoostShortensTheFillUpAndPaysTheSame) {
    world.Step(1 / 60.0f);  // pumps listen from their first frame on
    gm->addSpeedTime = 1.5f;
    gm->m_addSpeedByAd.Raise();
    // The boost divides the duration: 2 / 1.5 is about 1.33 s. Below, 1.25 s plus the 0.05 s of
    // the last walk falls just short of that, and another 0.25 s passes it.
    EXPECT_FLOAT_EQ(pump->fillUpLerpDuration, 2.0f / 1.5f);
    Vehicle* v = ArriveAtPump(car);
    Plug(v);
    world.RunSeconds(1.25f);
    EXPECT_EQ(v->currentPump.get(), pump) << "still filling";
    world.RunSeconds(0.25f);
    EXPECT_EQ(v->currentPump.get(), nullptr);
    EXPECT_TRUE(v->IsFilled());
    world.RunSeconds(3.0f);
    EXPECT_EQ(Profile::instance().dollars, 70);

    gm->addSpeedTime = 1.0f;
    gm->m_addSpeedByAd.Raise();
    EXPECT_FLOAT_EQ(pump->fillUpLerpDuration, 2.0f);
}

TEST_F(PumpTest, RushHourReleasesAnyoneButAVipAtOnce) {
    for (bool vip : {false, true}) {
        SCOPED_TRACE(vip ? "vip" : "regular");
        // The previous round ended in rush hour, which would release the next regular car at once.
        level->isRushHour = false;
        Profile::instance().dollars = 0;
        engine::Ref<Vehicle> v = ArriveAtPump(vip ? MakeTemplate("Vip", true) : car);
        Plug(v);
        world.RunSeconds(1.0f);
        level->isRushHour = true;
        world.RunSeconds(0.05f);
        if (vip) {
            EXPECT_EQ(v->currentPump.get(), pump);
            // Brings the filling time to about 2.3 s, past the normal 2 s, so the VIP's service
            // has run to its end despite the rush hour.
            world.RunSeconds(1.2f);
            EXPECT_TRUE(v->IsFilled());
        } else {
            EXPECT_EQ(v->currentPump.get(), nullptr);
            EXPECT_FALSE(v->IsFilled());
            EXPECT_FLOAT_EQ(v->startingFillable, v->currentFillable) << "a later service continues from here";
            EXPECT_TRUE(pump->IsPistolInPlace());
            world.RunSeconds(3.0f);
            // Released after about 1.05 of 2 s, the car owes a little over half of 79, roughly 41,
            // which is paid as four bills of ten.
            EXPECT_EQ(Profile::instance().dollars, 40) << "paid for what was pumped";
        }
        Drop(v);
        WalkTo(kAway);
    }
}

TEST_F(PumpTest, DryTanksEndTheServiceHideTheTakingsAndKeepTheNozzleOnThePump) {
    auto* label = Child(&pump->gameObject(), "Takings")->AddComponent<engine::TextMesh>();
    pump->amounts.push_back(label);
    pump->emptyIndicator = Child(&pump->gameObject(), "Empty");
    world.Step(1 / 60.0f);
    EXPECT_EQ(label->text, "$0.00");

    // 20 / 0.4 = 50 steps, about half a fill-up, so the oil runs out roughly one second in.
    tank->amount = 20.0f;  // about fifty fill steps
    Vehicle* v = ArriveAtPump(car);
    Plug(v);
    world.RunSeconds(0.5f);
    EXPECT_TRUE(label->enabled());
    // After about 0.55 s the price is near 79 * 0.55 / 2, or 21.7. Only the leading digit is
    // compared, so the check does not hang on the exact step.
    EXPECT_EQ(label->text.substr(0, 2), "$2");
    world.RunSeconds(1.0f);
    EXPECT_EQ(v->currentPump.get(), nullptr);
    EXPECT_FALSE(v->IsFilled());
    EXPECT_TRUE(pump->IsPistolInPlace());
    EXPECT_FALSE(label->enabled());
    EXPECT_TRUE(pump->emptyIndicator->activeSelf());

    WalkTo(kAway);
    WalkTo(kPad);
    EXPECT_EQ(player->currentPistol.get(), nullptr) << "no nozzle from a dry pump";
}

TEST_F(PumpTest, ThePadWaitsOneSecondAndTakesTheNozzleBack) {
    WalkTo(kPad);
    world.RunSeconds(0.5f);
    EXPECT_EQ(player->currentPistol.get(), nullptr) << "first second after the pump appeared";
    // The player has not moved since the first check: 0.55 s was too early, and 1.15 s is late
    // enough. The pad therefore also serves someone who is already standing on it when the wait
    // ends.
    world.RunSeconds(0.6f);
    ASSERT_EQ(player->currentPistol.get(), pump->pistol.get());
    EXPECT_EQ(pump->pistol->transform().parent(), player->pumpHandLocation.get());

    WalkTo(kAway);
    WalkTo(kPad);
    EXPECT_EQ(player->currentPistol.get(), nullptr);
    EXPECT_TRUE(pump->IsPistolInPlace());
    EXPECT_EQ(pump->pistol->transform().localPosition(), Vector3(0, 1, 0)) << "hung back where it was";
}

TEST_F(PumpTest, ANozzleOfAnotherPumpIsNotPluggedIn) {
    Pump* other = MakePump(&lane.path->gameObject(), Vector3(0, 0, 30));
    Vehicle* v = ArriveAtPump(car);
    world.RunSeconds(1.1f);
    // The nozzle is handed over directly, with both the player's reference and the hand as parent,
    // because this test never visits the other pump's pad.
    player->SetCurrentPistol(other->pistol.get());
    other->pistol->SetParent(player->pumpHandLocation.get());
    WalkTo(kBesideCar);
    EXPECT_EQ(other->pistol->currentVehicle.get(), nullptr);
    EXPECT_EQ(player->currentPistol.get(), other->pistol.get());
    EXPECT_EQ(v->currentPump.get(), pump);
}

TEST_F(PumpTest, TheHoseIsSwitchedOffACooldownAfterItIsLeftHanging) {
    auto* rope = pump->pistol->gameObject().AddComponent<engine::Rope>();
    pump->pistol->rope = rope;
    Pump* other = MakePump(&lane.path->gameObject(), Vector3(0, 0, 30));
    world.RunSeconds(1.2f);
    ASSERT_FALSE(rope->enabled()) << "off a second after the pump appeared";

    struct Case {
        const char* name;
        // In the last two cases no frame runs after the tank or rush-hour change, so the nozzle is
        // still in the hand when this returns and goes back during the wait that follows.
        std::function<void()> leave;  // ends with the nozzle hanging and its hose on
        // Has to restore the shared state and leave the player empty-handed off the pad, since the
        // next case starts by walking onto it.
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a carrier brings another pump's nozzle",
         [&] {
             player->SetCurrentPistol(other->pistol.get());
             other->pistol->SetParent(player->pumpHandLocation.get());
             WalkTo(kPad);
         },
         [&] { other->PutBackPistol(); WalkTo(kAway); }},
        {"the tanks run dry while it is carried", [&] { WalkTo(kPad); WalkTo(kAway); tank->amount = 0.0f; },
         [&] { tank->amount = 100.0f; WalkTo(kAway); }},
        {"rush hour starts while it is carried", [&] { WalkTo(kPad); WalkTo(kAway); level->isRushHour = true; },
         [&] { level->isRushHour = false; WalkTo(kAway); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        // Proves that the hose was on, without which the later check for off would pass even if
        // nothing had switched it.
        EXPECT_TRUE(rope->enabled());
        world.RunSeconds(1.3f);
        EXPECT_TRUE(pump->IsPistolInPlace());
        EXPECT_FALSE(rope->enabled()) << "the hose still simulated";
        c.undo();
    }
}

}  // namespace
