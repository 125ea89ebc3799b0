/*
 * Checks the rules by which lanes spawn, queue, serve and remove vehicles. Timed spawning is
 * slowed so far that vehicles appear when a test calls for them, either through the spawn
 * location's Spawn, which applies the eligibility rules, or through the path's SpawnVehicle, which
 * goes past them. Many tests set queue counts, occupied flags and the rush hour directly and ask
 * for one decision, while the first one plays a whole visit in simulated time. Changes to the oil
 * need a world step before the game manager's answers reflect them.
 */
#include <algorithm>
#include <set>

#include "game/traffic/StationFixture.h"

using namespace game;
using engine::Vector3;

namespace {

class LaneTest : public fixtures::StationFixture {
protected:
    // Takes the lane by value so it can wrap MakeLane in one expression; Lane holds only pointers,
    // so the interval is changed on the real spawn location.
    Lane Quiet(Lane lane) {
        lane.spawn->baseSpawnInterval = 1000.0f;  // spawns only when a test asks
        return lane;
    }
    // Cuts the name at the first bracket, so a copy called "A(Clone)" would give "A". A name
    // without a bracket comes back whole, because find then returns npos.
    static std::string TemplateOf(const BaseVehicle* v) {
        std::string name = v->gameObject().name();
        return name.substr(0, name.find('('));
    }
};

TEST_F(LaneTest, AFirstVehicleDrivesToTheFrontPumpIsServedLeavesTheQueueAndDespawns) {
    Lane lane = Quiet(MakeLane(2));
    MakeTemplate("Car");
    Player* player = MakePlayer(Vector3(100, 0, 100));
    player->pumpHandLocation = &player->transform();

    engine::Ref<BaseVehicle> v = lane.path->SpawnVehicle();
    ASSERT_TRUE(v);
    EXPECT_EQ(lane.path->queueCount, 1);
    lane.path->queueCount = 3;  // as if two more were queued: a double decrement would show
    EXPECT_TRUE(lane.path->hasSpawnedInitialVehicle);
    EXPECT_FLOAT_EQ(v->currentFillable, 20.0f);
    world.RunSeconds(9.0f);
    ASSERT_EQ(v->currentPump.get(), lane.pumps[0]) << "drove past pump 1 to the front-most free pump";
    // The spot reaches 1.5 units either side of x = 40 and the pump sensor 0.2 either side of the
    // car, so contact begins up to 1.7 units early; the tolerance of 2 covers that.
    EXPECT_NEAR(v->transform().position().x, 40.0f, 2.0f);
    EXPECT_EQ(v->currentFillupArea.get(), lane.path->fillupArea.get());
    float stoppedAt = v->transform().position().x;
    world.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(v->transform().position().x, stoppedAt) << "waits at its pump";

    // First the pickup pad, at pump z 3 + 2 = 5, to take the nozzle; then a place beside the car,
    // within the 2.5 units its area reaches, to attach it. Each stop needs some steps for the
    // triggers to act.
    player->transform().SetPosition(Vector3(40, 0, 5));
    world.RunSeconds(0.1f);
    player->transform().SetPosition(Vector3(v->transform().position().x, 0, 1.8f));
    world.RunSeconds(0.1f);
    ASSERT_EQ(lane.pumps[0]->GetAttachedVehicleToPistol(), v.get());
    player->transform().SetPosition(Vector3(100, 0, 100));
    world.RunSeconds(2.5f);
    EXPECT_TRUE(v->IsFilled());
    EXPECT_TRUE(lane.pumps[0]->IsPistolInPlace());

    world.RunSeconds(2.5f);  // ramps up to speed after the stop
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isAimedForDespawn) << "passed the lane's last pump";
    EXPECT_EQ(lane.path->queueCount, 2) << "it leaves the queue once";
    world.RunSeconds(4.0f);
    EXPECT_FALSE(v) << "removed at the despawn point";
}

TEST_F(LaneTest, ALaneWithOneBuiltPumpHoldsAtMostThreeQueuedVehicles) {
    Lane lane = Quiet(MakeLane(3, 0.0f, 1));
    MakeTemplate("Car");
    EXPECT_EQ(lane.path->GetMaxQueueCount(), 3);
    lane.spawn->Spawn();
    EXPECT_EQ(lane.path->queueCount, 0) << "a lane waits for its first vehicle from the pump build";
    lane.path->SpawnVehicle();
    // The direct spawn above started the lane and made the count 1. Of these four calls two
    // succeed, bringing it to 3, and two are refused.
    for (int i = 0; i < 4; ++i) lane.spawn->Spawn();
    EXPECT_EQ(lane.path->queueCount, 3);
    lane.path->RemoveFromQueue();
    lane.spawn->Spawn();
    EXPECT_EQ(lane.path->queueCount, 3);
    // Leaving the queue lowers the count but destroys nothing: one direct spawn, two from the loop
    // and one after the removal make four vehicles.
    EXPECT_EQ(world.FindObjectsOfType<Vehicle>().size(), 4u);

    // Removing from an empty queue must leave 0 and not go negative.
    lane.path->queueCount = 0;
    lane.path->RemoveFromQueue();
    EXPECT_EQ(lane.path->queueCount, 0);
}

TEST_F(LaneTest, SpawningPicksTheShortestEligibleQueue) {
    Lane a = Quiet(MakeLane(1, 0.0f));
    Lane b = Quiet(MakeLane(1, 20.0f));
    MakeTemplate("Car");
    Player* player = MakePlayer(Vector3(100, 0, 100));
    // A separate spawn location serving both lanes, since the one MakeLane creates knows only its
    // own lane.
    auto* spawn = engine::GameObject::Create("Spawn")->AddComponent<VehicleSpawnLocation>();
    spawn->baseSpawnInterval = 1000.0f;
    spawn->paths = {a.path, b.path};

    // The queue lengths and flags describe the state before one Spawn call; grewA and grewB are
    // how much each queue must grow from it.
    struct Case {
        const char* name;
        int queueA, queueB;
        bool bStarted, playerInA;
        int grewA, grewB;
    };
    // With one built pump a lane is full at 3. In the fourth case lane a is the shorter one at 0
    // but the player rules it out, so b goes from 2 to 3; in the last, b has not started, and a is
    // used in spite of the player.
    const Case cases[] = {
        {"shorter queue", 2, 1, true, false, 0, 1},
        {"tie goes to the first listed", 1, 1, true, false, 1, 0},
        {"full lane is skipped", 3, 2, true, false, 0, 1},
        {"player in a's area holds it back", 0, 2, true, true, 0, 1},
        {"unless a is the only lane", 0, 0, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.path->hasSpawnedInitialVehicle = true;
        b.path->hasSpawnedInitialVehicle = c.bStarted;
        a.path->queueCount = c.queueA;
        b.path->queueCount = c.queueB;
        player->currentFillupArea = c.playerInA ? a.path->fillupArea.get() : nullptr;
        spawn->Spawn();
        EXPECT_EQ(a.path->queueCount - c.queueA, c.grewA);
        EXPECT_EQ(b.path->queueCount - c.queueB, c.grewB);
    }
    // The other settings remain from the last case, in which lane a did receive a vehicle, so the
    // blocked spawn point alone explains the refusal.
    spawn->canSpawn = false;
    a.path->queueCount = 0;
    spawn->Spawn();
    EXPECT_EQ(a.path->queueCount, 0) << "a vehicle on the spawn point blocks it";
}

TEST_F(LaneTest, RegularTemplatesAreEachUsedOnceBeforeAnyRepeats) {
    Lane lane = Quiet(MakeLane(1));
    for (const char* n : {"A", "B", "C"}) MakeTemplate(n);
    MakeTemplate("V", true);
    MakeTemplate("Truck", false, EVehicleType::Diesel);
    // Several seeds, so the rule is tested against different random orders. Clearing the history
    // starts each seed with a fresh round.
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        lane.path->spawnHistory.clear();
        std::set<std::string> firstRound;
        for (int i = 0; i < 3; ++i) firstRound.insert(TemplateOf(lane.path->SpawnVehicle()));
        // The set has three names only if none repeated, and neither the VIP nor the diesel
        // template may be among them.
        EXPECT_EQ(firstRound, (std::set<std::string>{"A", "B", "C"}));
        std::string fourth = TemplateOf(lane.path->SpawnVehicle());
        EXPECT_EQ(lane.path->spawnHistory, std::vector<std::string>{fourth}) << "a new round began";
    }
}

TEST_F(LaneTest, VipsComeInRushHourOrWhenQueuedNeverByChanceWithoutPopularity) {
    Lane lane = Quiet(MakeLane(1));
    MakeTemplate("A");
    MakeTemplate("V", true);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(lane.path->SpawnVehicle()->isVip);

    gm->QueuePathsForVip();
    EXPECT_TRUE(lane.path->isQueuedVipVehicle);
    EXPECT_TRUE(lane.path->SpawnVehicle()->isVip);
    EXPECT_FALSE(lane.path->isQueuedVipVehicle);
    EXPECT_FALSE(lane.path->SpawnVehicle()->isVip);

    level->isRushHour = true;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lane.path->SpawnVehicle()->isVip);
    EXPECT_NE(std::find(lane.path->spawnHistory.begin(), lane.path->spawnHistory.end(), "V"),
              lane.path->spawnHistory.end()) << "VIP picks are recorded too";

    // With no templates left, the spawn must fail without side effects: no vehicle, an unchanged
    // queue and the VIP request still pending.
    level->vehicles.clear();
    lane.path->isQueuedVipVehicle = true;
    int before = lane.path->queueCount;
    EXPECT_EQ(lane.path->SpawnVehicle(), nullptr);
    EXPECT_EQ(lane.path->queueCount, before);
    EXPECT_TRUE(lane.path->isQueuedVipVehicle) << "a queued VIP waits for a template";
}

TEST_F(LaneTest, AVehicleTakesItsPumpOnlyWhenThePumpAheadIsBusy) {
    Lane lane = Quiet(MakeLane(3));
    Vehicle* car = MakeTemplate("Car");
    struct Case {
        const char* name;
        std::vector<int> occupied;
        int at, expected;  // pump indices; -1 none
    };
    // The columns after the name are the occupied pumps, the pump being asked about and the pump
    // it should yield. Index 0 is the front, so a car at pump 2 may stop there only if pump 1 is
    // busy; a busy pump 0 alone sends it on to pump 1.
    const Case cases[] = {
        {"pump 1 busy: take pump 2", {1}, 2, 2},
        {"pump 1 free: drive on to pump 0", {}, 2, 0},
        {"pumps 0 and 1 busy", {0, 1}, 2, 2},
        {"front pump busy, pump 1 free: drive on to pump 1", {0}, 2, 1},
        {"at the front pump", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Pump* p : lane.pumps) p->isOccupied = false;
        for (int i : c.occupied) lane.pumps[static_cast<size_t>(i)]->isOccupied = true;
        Pump* at = lane.pumps[static_cast<size_t>(c.at)];
        Pump* expected = c.expected < 0 ? nullptr : lane.pumps[static_cast<size_t>(c.expected)];
        EXPECT_EQ(lane.path->GetAvailablePump(at), expected);

        // Placed far from the lane so that AssignPump, called by hand, is the only thing that can
        // give it a pump.
        Vehicle* v = Place(car, Vector3(0, 0, -50));
        v->path = lane.path;
        if (!at->isOccupied) at->GetVehicleLocation()->AssignPump(v);
        EXPECT_EQ(v->currentPump.get(), expected == at ? at : nullptr);
        // Both ends of the link are cleared before the vehicle is destroyed, so the next case
        // starts without leftovers.
        at->Clear();
        v->currentPump = nullptr;
        engine::Object::Destroy(&v->gameObject());
    }
    // The step lets the game manager total the oil again, and freeing the pumps leaves the dry
    // tank as the only reason for refusal.
    tank->amount = 0.0f;
    world.Step(1 / 60.0f);
    for (Pump* p : lane.pumps) p->isOccupied = false;
    EXPECT_EQ(lane.path->GetAvailablePump(lane.pumps[0]), nullptr) << "dry tanks";
}

TEST_F(LaneTest, RushHourAssignsOnlyVips) {
    Lane lane = Quiet(MakeLane(1));
    Vehicle* regular = Place(MakeTemplate("Car"), Vector3(0, 0, -50));
    Vehicle* vip = Place(MakeTemplate("V", true), Vector3(0, 0, -60));
    regular->path = vip->path = lane.path;
    level->isRushHour = true;
    PumpVehicleLocation* spot = lane.pumps[0]->GetVehicleLocation();
    // The regular car asks first, while the pump is free, so its refusal can come only from the
    // rush hour.
    spot->AssignPump(regular);
    EXPECT_FALSE(lane.pumps[0]->isOccupied);
    spot->AssignPump(vip);
    EXPECT_EQ(lane.pumps[0]->currentVehicle.get(), vip);
}

TEST_F(LaneTest, OnlyAHelicopterIsAssignedWithoutAskingALane) {
    Lane lane = Quiet(MakeLane(1));
    // Place leaves the path unset, which is the condition under test for both vehicles.
    Vehicle* stray = Place(MakeTemplate("Car"), Vector3(0, 0, -50));
    Vehicle* heli = Place(MakeTemplate("Heli", false, EVehicleType::Helicopter), Vector3(0, 0, -60));
    PumpVehicleLocation* spot = lane.pumps[0]->GetVehicleLocation();
    spot->AssignPump(stray);
    EXPECT_FALSE(lane.pumps[0]->isOccupied) << "no lane, no pump";
    spot->AssignPump(heli);
    EXPECT_EQ(heli->currentPump.get(), lane.pumps[0]);
}

TEST_F(LaneTest, GameManagerListsStartedLanesWithBuiltPumpsByQueue) {
    Lane a = Quiet(MakeLane(1, 0.0f));
    Lane b = Quiet(MakeLane(1, 20.0f));
    Lane unbuilt = Quiet(MakeLane(1, 40.0f, 0));
    for (Lane* l : {&a, &b, &unbuilt}) l->path->hasSpawnedInitialVehicle = true;
    a.path->queueCount = 2;
    b.path->queueCount = 1;
    // The shorter queue comes first, so b with 1 precedes a with 2. The third lane has started too
    // but is left out for want of a built pump.
    EXPECT_EQ(gm->GetAvailableVehiclePathsWithPumps(), (std::vector<VehiclePath*>{b.path, a.path}));
    b.path->hasSpawnedInitialVehicle = false;
    EXPECT_EQ(gm->GetAvailableVehiclePathsWithPumps(), (std::vector<VehiclePath*>{a.path}));
    EXPECT_FALSE(gm->HasEveryPathActivePump());
    unbuilt.pumps[0]->gameObject().SetActive(true);
    // Lane b still counts as not started here, so this check looks at pumps alone.
    EXPECT_TRUE(gm->HasEveryPathActivePump());

    b.pumps[0]->isOccupied = true;
    world.Step(1 / 60.0f);
    EXPECT_EQ(gm->GetOccupiedPumps(), std::vector<Pump*>{b.pumps[0]});
    tank->amount = 0.0f;
    world.Step(1 / 60.0f);
    EXPECT_TRUE(gm->GetOccupiedPumps().empty()) << "dry pumps count as free";
}

}  // namespace
