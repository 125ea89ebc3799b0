/*
 * Checks how vehicles move, queue, get steered, pay, wait and leave, and how the gauge displays
 * one vehicle's fill and countdown. Each test starts with a fresh lane and car template, places
 * vehicles by hand and writes their fields directly. It then asks the vehicle at once, or steps
 * the world and looks at what changed. Where a rule depends on elapsed time, the limit is cut to
 * one second so that a short run can cross it.
 */
#include "game/traffic/StationFixture.h"
#include "traffic/VehicleFuelAmount.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

class VehicleTest : public fixtures::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        lane = MakeLane(1);
        // An interval of 1000 lies far beyond the few seconds a test runs, which leaves the road
        // to the vehicles a test places itself.
        lane.spawn->baseSpawnInterval = 1000.0f;
        car = MakeTemplate("Car");
    }
    Lane lane;
    Vehicle* car = nullptr;
};

TEST_F(VehicleTest, MovingFollowsObstaclesThePlayerThePumpAndLeaving) {
    Vehicle* v = Place(car, Vector3(0, 0, -50));
    GameObject* other = GameObject::Create("Other");
    other->tag = engine::ETag::Vehicle;
    GameObject* player = GameObject::Create("Walker");
    player->tag = engine::ETag::Player;
    GameObject* area = lane.path->fillupArea.get();
    struct Case {
        const char* name;
        bool vehicleAhead, playerAhead, leaving, inArea, pump;
        bool canMove;
    };
    // Rows three and four differ only in inArea: a leaving vehicle ignores another vehicle ahead
    // once it is outside the area, while the player ahead still stops it there.
    const Case cases[] = {
        {"free road", false, false, false, false, false, true},
        {"queued behind a vehicle", true, false, false, false, false, false},
        {"leaving, outside the area, drives through", true, false, true, false, false, true},
        {"leaving, still in the area, waits", true, false, true, true, false, false},
        {"leaving, stops for the player", false, true, true, false, false, false},
        {"assigned a pump", false, false, false, false, true, false},
    };
    // One vehicle goes through all the rows, so each pass rewrites the obstacle list and all three
    // fields; a value left over from the row before could decide the next answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->frontSensor->obstacles.clear();
        if (c.vehicleAhead) v->frontSensor->obstacles.push_back(other);
        if (c.playerAhead) v->frontSensor->obstacles.push_back(player);
        v->isAimedForDespawn = c.leaving;
        v->currentFillupArea = c.inArea ? area : nullptr;
        v->currentPump = c.pump ? lane.pumps[0] : nullptr;
        EXPECT_EQ(v->CanMove(), c.canMove);
    }
    v->currentPump = nullptr;
    v->frontSensor->obstacles = {other};
    // The test destroys the obstacle without editing the list, so the sensor itself has to
    // discount the dead entry.
    engine::Object::Destroy(other);
    EXPECT_FALSE(v->frontSensor->HasObstaclesInFront()) << "a destroyed obstacle stops counting";
}

TEST_F(VehicleTest, TheBlockedMarkerShowsOnlyWhileThePlayerIsInTheWay) {
    Vehicle* v = Place(car, Vector3(0, 0, -50));
    GameObject* marker = GameObject::Create("Blocked");
    v->frontSensor->blockedMarker = marker;
    GameObject* player = GameObject::Create("Walker");
    player->tag = engine::ETag::Player;
    GameObject* other = GameObject::Create("Other");
    other->tag = engine::ETag::Vehicle;
    v->frontSensor->obstacles = {other};
    // The marker follows the obstacle list when the world steps, so each edit of the list needs a
    // step before the check.
    world.Step(1 / 60.0f);
    EXPECT_FALSE(marker->activeSelf()) << "another vehicle is no reason to point at the player";
    v->frontSensor->obstacles.push_back(player);
    world.Step(1 / 60.0f);
    EXPECT_TRUE(marker->activeSelf());
    v->frontSensor->obstacles = {other};
    world.Step(1 / 60.0f);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(VehicleTest, TheFrontSensorStopsBehindAnotherVehicleButIgnoresItsOwnBody) {
    Vehicle* front = Place(car, Vector3(25, 0, 0));
    Vehicle* back = Place(car, Vector3(12, 0, 0));
    front->path = back->path = lane.path;
    front->checkpointIndex = 3;
    back->checkpointIndex = 2;
    // Zero speed keeps the front vehicle at x = 25, so the one behind, starting at x = 12, has
    // something fixed to run up against.
    front->movementSpeed = 0.0f;
    world.RunSeconds(3.0f);
    EXPECT_FALSE(front->frontSensor->HasObstaclesInFront());
    EXPECT_TRUE(back->frontSensor->HasObstaclesInFront());
    EXPECT_FALSE(back->CanMove());
    // The follower has to halt short of x = 21, more than 4 units behind the other's position.
    EXPECT_LT(back->transform().position().x, 25.0f - 4.0f);
    // A single entry means that neither its own body nor a second record of the front vehicle got
    // into the list.
    EXPECT_EQ(back->frontSensor->obstacles.size(), 1u);
}

TEST_F(VehicleTest, CheckpointsSteerOnlyVehiclesOfTheirOwnLane) {
    Lane other = MakeLane(1, 40.0f);
    other.spawn->baseSpawnInterval = 1000.0f;
    Vehicle* ours = Place(car, Vector3(5, 0, 0));
    ours->path = lane.path;
    world.RunSeconds(1.5f);
    EXPECT_EQ(ours->checkpointIndex, 1);

    Vehicle* stranger = Place(car, Vector3(0, 0, -50));
    stranger->path = other.path;
    engine::Collider* center = stranger->transform().Find("Center")->gameObject().GetComponent<engine::Collider>();
    // The trigger is called directly, so position plays no part and the lane is what decides. A
    // match sets the index to one past the checkpoint touched, here 3 + 1 = 4, even from 0.
    lane.path->checkpoints[3]->OnTriggerEnter(*center);
    EXPECT_EQ(stranger->checkpointIndex, 0) << "another lane's checkpoint";
    other.path->checkpoints[3]->OnTriggerEnter(*center);
    EXPECT_EQ(stranger->checkpointIndex, 4);
}

TEST_F(VehicleTest, PaymentIsWholeBillsOfTheMoneyDivision) {
    level->moneyDivision = 100;
    Vehicle* v = Place(car, Vector3(0, 0, -50));
    v->SpawnMoney(250);
    EXPECT_TRUE(BillsOut().empty()) << "no pump, no pay";
    v->currentPump = lane.pumps[0];
    v->SpawnMoney(99);
    EXPECT_TRUE(BillsOut().empty());
    // 250 makes two bills of 100 and the odd 50 is not paid. Nothing carries over either: with the
    // earlier 99 it would be 349 and give three bills, and the 250 refused without a pump is not
    // made up later.
    v->SpawnMoney(250);
    EXPECT_EQ(BillsOut(), (std::vector<int>{100, 100}));
}

TEST_F(VehicleTest, TheVipClockRunsOnlyWhileAPumpIsAssignedAndStopsPastTheDeadline) {
    Vehicle* v = Place(MakeTemplate("Vip", true), Vector3(0, 0, -50));
    v->maxWaitingTime = 1;
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(v->currentWaitingTime, 0.0f);
    EXPECT_TRUE(v->ShouldShowTimer());
    v->currentPump = lane.pumps[0];
    world.RunSeconds(0.5f);
    EXPECT_NEAR(v->currentWaitingTime, 0.5f, 0.03f);
    // By now the pump has been assigned for 2.5 seconds, yet the clock must read below 1.05, so it
    // halts just after crossing the limit of 1.
    world.RunSeconds(2.0f);
    EXPECT_TRUE(v->HasPassedWaitingTime());
    EXPECT_LT(v->currentWaitingTime, 1.05f) << "the clock stops once past";
    EXPECT_FALSE(v->ShouldShowTimer());
}

TEST_F(VehicleTest, TheSpeedBoostScalesEveryVehicleAndEndsAtTheBaseSpeed) {
    Vehicle* v = Place(car, Vector3(0, 0, -50));
    world.Step(1 / 60.0f);
    gm->addSpeedTime = 1.5f;
    // The factor applies to the base speed of 5: 1.5 gives 7.5, and the later event with 1.0 gives
    // 5 again, where scaling the current speed would have left 7.5.
    gm->m_addSpeedByAd.Raise();
    EXPECT_FLOAT_EQ(v->movementSpeed, 7.5f);
    Vehicle* late = Place(car, Vector3(0, 0, -60));
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(late->movementSpeed, 5.0f) << "keeps its base speed until the next event";
    gm->addSpeedTime = 1.0f;
    gm->m_addSpeedByAd.Raise();
    EXPECT_FLOAT_EQ(v->movementSpeed, 5.0f);
    EXPECT_FLOAT_EQ(late->movementSpeed, 5.0f);
}

TEST_F(VehicleTest, ALeavingFilledVehicleOutOfSightIsRemovedAfterItsIdleTime) {
    // The Ref turns false once the vehicle is destroyed, which lets the test check for removal
    // without touching a dead object.
    engine::Ref<Vehicle> v = Place(car, Vector3(0, 0, -50));
    v->timeBeforeForcedDespawn = 1;
    v->currentFillable = 100.0f;
    v->movementSpeed = 0.0f;
    v->currentFillupArea = lane.path->fillupArea.get();
    v->isAimedForDespawn = true;
    world.RunSeconds(1.5f);
    ASSERT_TRUE(v) << "still in a fill-up area";
    v->currentFillupArea = nullptr;
    // One step is enough because the idle time already ran out inside the area; leaving the area
    // lifts the block and does not restart the count.
    world.Step(1 / 60.0f);
    EXPECT_FALSE(v);
}

TEST_F(VehicleTest, TheGaugeShowsFillColourIconAndCountdown) {
    Vehicle* v = Place(MakeTemplate("Vip", true), Vector3(0, 0, -50));
    GameObject* gaugeObject = GameObject::Create("Gauge");
    auto* gauge = gaugeObject->AddComponent<VehicleFuelAmount>();
    gauge->vehicle = v;
    gauge->imageForeground = GameObject::Create("Bar")->AddComponent<engine::Image>();
    gauge->imageIcon = GameObject::Create("Icon")->AddComponent<engine::Image>();
    gauge->timer = GameObject::Create("Timer");
    gauge->textTimer = gauge->timer->AddComponent<engine::Text>();
    gauge->spriteFuel = "fuel";
    gauge->spriteEnergy = "energy";

    struct Case {
        float fill;
        engine::Color colour;
    };
    // 29 and 30 sit on either side of the step from low to medium. The bar takes the fill as a
    // fraction, so 30 shows as 0.3.
    for (const Case& c : {Case{29, gauge->colorLow}, Case{30, gauge->colorMedium}, Case{100, gauge->colorFull}}) {
        SCOPED_TRACE(c.fill);
        v->currentFillable = c.fill;
        world.Step(1 / 60.0f);
        EXPECT_FLOAT_EQ(gauge->imageForeground->fillAmount, c.fill / 100.0f);
        EXPECT_EQ(gauge->imageForeground->color, c.colour);
    }
    EXPECT_EQ(gauge->imageIcon->sprite, "fuel");
    level->useElectricPower = true;
    world.Step(1 / 60.0f);
    EXPECT_EQ(gauge->imageIcon->sprite, "energy");

    engine::Color start = gauge->textTimer->color;
    // No pump is assigned, so the clock stands still and the values written here last through the
    // step. The figures fit a wait of 60: 54.5 leaves 5.5, shown as 00:05 but not yet coloured,
    // and 55 leaves exactly 5, which turns the text to the low colour.
    v->currentWaitingTime = 54.5f;
    world.Step(1 / 60.0f);
    EXPECT_EQ(gauge->textTimer->text, "00:05");
    EXPECT_EQ(gauge->textTimer->color, start);
    v->currentWaitingTime = 55.0f;
    world.Step(1 / 60.0f);
    EXPECT_EQ(gauge->textTimer->color, gauge->colorLow) << "five seconds left";
    v->currentWaitingTime = 10.0f;
    world.Step(1 / 60.0f);
    EXPECT_EQ(gauge->textTimer->text, "00:50");
    EXPECT_EQ(gauge->textTimer->color, gauge->colorLow) << "not set back";
    v->currentWaitingTime = 61.0f;
    world.Step(1 / 60.0f);
    EXPECT_FALSE(gauge->timer->activeSelf());

    // 125.4 is two minutes and 5.4 seconds; the fraction is dropped.
    EXPECT_EQ(VehicleFuelAmount::FormatTimer(125.4f), "02:05");
    EXPECT_EQ(VehicleFuelAmount::FormatTimer(0.0f), "00:00");
}

}  // namespace
