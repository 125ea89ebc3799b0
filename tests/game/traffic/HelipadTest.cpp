/*
 * Checks how a pad's helicopter spawns, lands, is fuelled, pays and flies off, and how pad pumps
 * affect the lanes. Each test builds templates first and pads second, then drives the world by
 * simulated seconds, changing the tank's amount or a pump's active flag to open and close the
 * conditions for spawning. Pads find their helicopters through the level's template list and are
 * reached by the game manager through the one sector made in SetUp. The last test leaves pads
 * aside and runs an airplane on an ordinary lane.
 */
#include "game/traffic/StationFixture.h"
#include "traffic/Airplane.h"
#include "traffic/Helicopter.h"
#include "traffic/Helipad.h"
#include "traffic/HelipadSector.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

// Pads in a row along x on flat ground at y = 0; each pad's pump stands 3 units north of its
// landing spot and helicopters appear 10 units above the spot.
class HelipadTest : public fixtures::StationFixture {
protected:
    // The base SetUp has to come first, because it provides the level, the templates root and the
    // tank. The sector is registered here so that MakePad only needs to append to it.
    void SetUp() override {
        StationFixture::SetUp();
        level->terrain = GameObject::Create("Terrain");
        sector = GameObject::Create("Sector")->AddComponent<HelipadSector>();
        gm->helipadSectors.push_back(sector);
        player = MakePlayer(kAway);
        player->pumpHandLocation = &Child(&player->gameObject(), "Hand", Vector3(0.5f, 1, 0.5f))->transform();
    }

    // Builds a template under the inactive templates root, so it takes no part in the world
    // itself; adding it to the level's vehicles is what lets a pad spawn copies of it.
    Helicopter* MakeHelicopter(const std::string& name, bool vip = false) {
        GameObject* root = Child(templates, name);
        root->layer = kVehicleLayer;
        root->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* h = root->AddComponent<Helicopter>();
        h->type = EVehicleType::Helicopter;
        h->isVip = vip;
        GameObject* sensor = Child(root, "PumpSensor", {0, 0.5f, 0});
        sensor->tag = engine::ETag::PumpSensor;
        sensor->layer = kVehicleLayer;
        Box(sensor, {0.4f, 0.4f, 0.4f}, true);
        GameObject* areaObject = Child(root, "Area", {0, 0.5f, 0});
        areaObject->layer = kVehicleLayer;
        Box(areaObject, {5, 2, 5}, true);
        auto* area = areaObject->AddComponent<VehicleArea>();
        area->vehicle = h;
        h->area = area;
        h->propeller = &Child(root, "Rotor", {0, 2, 0})->transform();
        h->pistolLocation = &Child(root, "PistolPoint", {1, 1, 0})->transform();
        h->moneySpawnLocation = &Child(root, "MoneyPoint", {0, 1, 0})->transform();
        level->vehicles.push_back(h);
        return h;
    }

    // Woken inactive like a scene load; `built` says whether its pump is active.
    Helipad* MakePad(float x, bool built = true) {
        GameObject* root = GameObject::Create("Pad");
        root->SetActive(false);
        root->transform().SetPosition({x, 0, 0});
        auto* pad = root->AddComponent<Helipad>();
        // MakePump puts the vehicle spot 3 units toward negative z, so a pump at z = 3 has its
        // spot exactly on the pad's origin, where the helicopter comes down.
        pad->pump = MakePump(root, {0, 0, 3});
        // Set while the root is still inactive, so an unbuilt pump is not active for even a moment
        // when the pad wakes.
        pad->pump->gameObject().SetActive(built);
        pad->spawnLocation = &Child(root, "Sky", {0, 10, 0})->transform();
        sector->helipads.push_back(pad);
        root->SetActive(true);
        return pad;
    }

    // Moves the player in one jump, then runs 0.05 s so the trigger contacts at the new place take
    // effect before the caller checks them.
    void WalkTo(const Vector3& at) {
        player->transform().SetPosition(at);
        world.RunSeconds(0.05f);
    }

    const Vector3 kAway{100, 0, 100};
    HelipadSector* sector = nullptr;
    Player* player = nullptr;
};

TEST_F(HelipadTest, APadSpawnsOnlyWithABuiltPumpOilAndNoHelicopterOfItsOwn) {
    MakeHelicopter("Heli");
    Helipad* pad = MakePad(0, false);
    world.RunSeconds(25.0f);
    EXPECT_FALSE(pad->currentHelicopter) << "unbuilt pump";
    EXPECT_TRUE(world.FindObjectsOfType<Helicopter>().empty());
    EXPECT_TRUE(gm->GetAvailableHelipadSectorsWithPumps().empty());

    // The tank is emptied before the pump is switched on, which leaves the missing oil as the only
    // thing holding the spawn back.
    tank->amount = 0.0f;
    pad->pump->gameObject().SetActive(true);
    world.RunSeconds(10.0f);
    EXPECT_FALSE(pad->currentHelicopter) << "dry tanks";

    tank->amount = 100.0f;
    world.RunSeconds(10.0f);
    ASSERT_TRUE(pad->currentHelicopter);
    EXPECT_EQ(pad->currentHelicopter->helipad.get(), pad);
    EXPECT_FLOAT_EQ(pad->currentHelicopter->currentFillable, level->startingFillAmount);
    world.RunSeconds(20.0f);
    EXPECT_EQ(world.FindObjectsOfType<Helicopter>().size(), 1u) << "one helicopter per pad";
    // The sector stays listed while its only pad has a helicopter: the list asks for a built pump,
    // not for a free pad.
    EXPECT_EQ(gm->GetAvailableHelipadSectorsWithPumps(), std::vector<HelipadSector*>{sector});
}

TEST_F(HelipadTest, AHelicopterTenUnitsUpAtSpeedFiveLandsInAboutTwoSeconds) {
    MakeHelicopter("Heli")->movementSpeed = 5.0f;
    Helipad* pad = MakePad(0);
    // A single step is enough for the first helicopter; at speed 5 it can sink only 5 / 60 = 0.083
    // units in that time, inside the 0.1 tolerance below.
    world.Step(1 / 60.0f);
    engine::Ref<Helicopter> h = pad->currentHelicopter;
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->transform().position().y, 10.0f, 0.1f);
    // 1.9 s at speed 5 covers 9.5 of the 10 units, so it must still be airborne; the next 0.2 s
    // would cover a whole unit, yet the height must end at exactly 0.
    world.RunSeconds(1.9f);
    EXPECT_GT(h->transform().position().y, 0.0f);
    world.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(h->transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(h->transform().position().x, 0.0f) << "straight down";
    world.RunSeconds(0.3f);
    EXPECT_EQ(h->currentPump.get(), pad->pump.get()) << "landed on the pump's spot";
    const engine::Vector3 rotor = h->propeller->localEulerAngles();
    world.RunSeconds(0.5f);
    EXPECT_EQ(h->propeller->localEulerAngles(), rotor) << "the rotor stops once a pump has it";
}

TEST_F(HelipadTest, AHelicopterReleasedHalfFullPaysHalfCountsAndFliesBackBeforeTheNext) {
    MakeHelicopter("Heli");
    Helipad* pad = MakePad(0);
    world.RunSeconds(3.0f);
    // The Ref turns false once the helicopter is destroyed, which the end of this test relies on.
    engine::Ref<Helicopter> h = pad->currentHelicopter;
    ASSERT_TRUE(h);
    ASSERT_EQ(h->currentPump.get(), pad->pump.get());

    WalkTo({0, 0, 5});  // the pump's pad
    ASSERT_EQ(player->currentPistol.get(), pad->pump->pistol.get());
    // Beside the helicopter: its area reaches 2.5 units from the centre, so z = 1.8 lies inside
    // and the carried nozzle gets attached. The player can then leave and the filling goes on.
    WalkTo({1, 0, 1.8f});
    ASSERT_EQ(pad->pump->GetAttachedVehicleToPistol(), h.get());
    WalkTo(kAway);
    world.RunSeconds(0.95f);  // half the 2 s fill-up, counting the steps already run
    tank->amount = 0.0f;      // dry tanks end the service
    world.RunSeconds(0.1f);

    EXPECT_TRUE(h->isLeaving);
    // A full service runs from 20 to 100, which is 80 at a price of 1. Half of that is 40, paid as
    // four bills of 10; the vector holds four elements of value 10.
    EXPECT_EQ(BillsOut(), std::vector<int>(4, 10)) << "half of 80 takings";
    const LevelStatistics& s = Profile::instance().levelCache()->statistics;
    EXPECT_EQ(s.helicoptersFilledUp, 1);
    EXPECT_EQ(s.vehiclesFilledUp, 1);
    EXPECT_TRUE(pad->pump->IsPistolInPlace());

    world.RunSeconds(1.0f);
    ASSERT_TRUE(h);
    EXPECT_GT(h->transform().position().y, 1.0f) << "flies back up";
    // Oil returns while the helicopter is still climbing, so the pad has to wait for it to be gone
    // rather than for the tank.
    tank->amount = 100.0f;
    world.RunSeconds(3.0f);
    EXPECT_FALSE(h) << "gone at its start point";
    EXPECT_FALSE(pad->currentHelicopter);
    world.RunSeconds(10.0f);
    EXPECT_TRUE(pad->currentHelicopter) << "the pad's next one";
}

TEST_F(HelipadTest, AfterTheVipPurchaseEveryPadsNextHelicopterIsAVip) {
    MakeHelicopter("Heli");
    MakeHelicopter("VipHeli", true);
    Helipad* pads[] = {MakePad(0), MakePad(20)};
    // Destroys what stands on the pads, gives them 10 s to spawn again and counts the VIPs among
    // the new arrivals. The queued VIP is used up by one spawn per pad, hence 0, then 2, then 0.
    auto vipsAfterRespawn = [&] {
        for (Helipad* pad : pads) {
            if (pad->currentHelicopter) engine::Object::Destroy(&pad->currentHelicopter->gameObject());
        }
        world.RunSeconds(10.0f);
        int vips = 0;
        for (Helipad* pad : pads) vips += pad->currentHelicopter && pad->currentHelicopter->isVip ? 1 : 0;
        return vips;
    };
    world.Step(1 / 60.0f);
    EXPECT_EQ(vipsAfterRespawn(), 0) << "no popularity, no chance";
    gm->QueuePathsForVip();
    EXPECT_EQ(vipsAfterRespawn(), 2);
    EXPECT_EQ(vipsAfterRespawn(), 0) << "only the next one";
}

TEST_F(HelipadTest, TheGameManagerAndTheLaneRuleSeeBuiltPadPumps) {
    MakeHelicopter("Heli");
    Helipad* built = MakePad(0);
    MakePad(20, false);
    Lane lane = MakeLane(1, 40.0f);
    lane.spawn->baseSpawnInterval = 1000.0f;
    MakeTemplate("Car");
    // Marks the lane as started by hand; without this Spawn would pass it over whatever the player
    // does.
    lane.path->hasSpawnedInitialVehicle = true;
    world.RunSeconds(3.0f);
    ASSERT_TRUE(built->pump->isOccupied);
    lane.pumps[0]->isOccupied = true;
    EXPECT_EQ(gm->GetOccupiedPumps(), (std::vector<Pump*>{lane.pumps[0], built->pump.get()})) << "lanes first";

    // The player in the only lane's fill-up area holds it back once a pad pump is built.
    player->currentFillupArea = lane.path->fillupArea;
    lane.path->queueCount = 0;
    lane.spawn->Spawn();
    EXPECT_EQ(lane.path->queueCount, 0);
    // With the pad's pump off, the lane is the only place left to serve vehicles, so the player
    // standing in its area no longer holds it back.
    built->pump->gameObject().SetActive(false);
    lane.spawn->Spawn();
    EXPECT_EQ(lane.path->queueCount, 1);
}

// A plane on a lane with a front sensor; served and past its pump, it still waits for the
// player standing in front of it.
TEST_F(HelipadTest, AnAirplaneStopsForThePlayerEvenAfterService) {
    Lane lane = MakeLane(1);
    lane.spawn->baseSpawnInterval = 1000.0f;
    GameObject* root = Child(templates, "Plane");
    root->layer = kVehicleLayer;
    root->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* plane = root->AddComponent<Airplane>();
    plane->type = EVehicleType::Airplane;
    GameObject* frontObject = Child(root, "Front", {0, 0.5f, 2.6f});
    frontObject->layer = kVehicleLayer;
    Box(frontObject, {1, 1, 1}, true);
    auto* front = frontObject->AddComponent<VehicleFrontSensor>();
    front->vehicle = plane;
    plane->frontSensor = front;
    plane->propellers.push_back(&Child(root, "Propeller", {0, 1, 2})->transform());
    plane->propellerDirection = {0, 0, 20};

    // Turned by 90 degrees, the plane faces +x. Its front sensor is then centred at 45 + 2.6 =
    // 47.6 and spans 47.1 to 48.1, so a player at 47.8 is inside it.
    auto* v = engine::Instantiate(*plane, Vector3(45, 0, 0), engine::Quaternion::Euler(0, 90, 0));
    v->path = lane.path;
    // Counting from zero, index 4 is the checkpoint at x = 50, the first one ahead of x = 45.
    v->checkpointIndex = 4;
    v->isAimedForDespawn = true;  // served at the lane's last pump
    v->currentFillable = 100.0f;
    const engine::Quaternion spin = v->propellers[0]->localRotation();
    WalkTo({47.8f, 0, 0});
    world.RunSeconds(1.0f);
    EXPECT_NE(v->propellers[0]->localRotation(), spin) << "propellers turn while no pump has it";
    EXPECT_FALSE(v->CanMove());
    EXPECT_NEAR(v->transform().position().x, 45.0f, 0.01f);
    WalkTo(kAway);
    world.RunSeconds(1.0f);
    EXPECT_GT(v->transform().position().x, 45.5f);
}

}  // namespace
