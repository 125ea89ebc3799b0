// The station building, its doors, walk-in customers and the lemonade stand.
#include <algorithm>

#include "economy/BankChargeSensor.h"
#include "economy/Customer.h"
#include "economy/CustomerAnimation.h"
#include "economy/CustomerCheckpoint.h"
#include "economy/CustomerController.h"
#include "economy/CustomerDisappearancePoint.h"
#include "economy/CustomerPath.h"
#include "economy/CustomerSpawnLocation.h"
#include "economy/Door.h"
#include "economy/DoorSensor.h"
#include "economy/GasStation.h"
#include "economy/Stand.h"
#include "economy/StandSensor.h"
#include "game/economy/BankFixture.h"
#include "platform/physics/SphereCollider.h"
#include "player/CameraTravelManager.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

// Builds the station from small parts instead of a scene: a building with a till, customer
// templates, walking paths and trigger boxes. The helpers leave objects inactive where their
// start-up depends on links or save data that a test still has to add. Customers are made per path
// from level->customers, pay into the station's bank and return to the path's pool.
class StationTest : public fixtures::BankFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since it provides the level and the bill pool that the till
        // needs.
        BankFixture::SetUp();
        // With five bills per charge this makes bills of 2, the unit behind the sums below.
        level->maxBankChargeAmount = 10;
        station = MakeStation();
    }

    // An inactive building with a roof and a till at the origin; the level's station.
    GasStation* MakeStation() {
        GameObject* go = GameObject::Create("Station");
        go->SetActive(false);
        auto* s = go->AddComponent<GasStation>();
        s->roof = GameObject::Create("Roof");
        s->roof->transform().SetParent(&go->transform(), false);
        // The till is an object of its own and already active, so it works while the building is
        // still off.
        s->bank = MakeBank({0, 0, 0}, 10);
        // Replaces the previous building, which the restore test uses when it builds the station a
        // second time.
        level->gasStation = s;
        return s;
    }

    // A customer template: a kinematic body with a small trigger and a money point.
    Customer* MakeTemplate(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        auto* c = go->AddComponent<Customer>();
        c->controller = go->AddComponent<CustomerController>();
        // The link goes both ways: the customer drives its controller, and the controller has to
        // find its customer.
        c->controller->customer = c;
        return c;
    }

    // A path with trigger checkpoints at `points`, its spawn point at the first of them.
    CustomerPath* MakePath(const std::vector<Vector3>& points) {
        GameObject* go = GameObject::Create("Path");
        // Stays off until the checkpoints hang below it, so that they are all found when it wakes.
        go->SetActive(false);
        auto* path = go->AddComponent<CustomerPath>();
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->SetActive(false);
        // One unit before the first checkpoint, so a new customer starts outside it and has to
        // walk in.
        spawn->transform().SetPosition(points.front() - Vector3(0, 0, 1));
        path->spawnLocation = spawn->AddComponent<CustomerSpawnLocation>();
        path->spawnLocation->path = path;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* cp = GameObject::Create("Checkpoint " + std::to_string(i));
            cp->transform().SetParent(&go->transform(), false);
            cp->transform().SetPosition(points[i]);
            cp->AddComponent<engine::BoxCollider>()->isTrigger = true;
            cp->AddComponent<CustomerCheckpoint>()->renderer = cp->AddComponent<engine::Renderer>();
        }
        // By the time both objects are active the customer pool is filled and the checkpoints are
        // listed; tests read them without a step. level->customers therefore has to be set before
        // MakePath is called, or the pool has no templates to copy.
        go->SetActive(true);
        spawn->SetActive(true);
        return path;
    }

    // A trigger box at `at` carrying component T.
    template <class T>
    T* MakeSensor(const Vector3& at, const Vector3& size = {1, 1, 1}) {
        // The sensor is live at once, while its link to a door, bank or stand is missing. Callers
        // set that link before they step the world.
        GameObject* go = GameObject::Create("Sensor");
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return go->AddComponent<T>();
    }

    // Counts customers out on the given path. Pooled ones are inactive, and those of other paths
    // do not match.
    static int Walking(const CustomerPath& path, const std::vector<Customer*>& all) {
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](Customer* c) {
            return c->gameObject().activeSelf() && c->path.get() == &path;
        }));
    }
    // Inactive customers are included, so templates and pooled copies are in the list; users
    // filter by activeSelf.
    std::vector<Customer*> Customers() const { return world.FindObjectsOfType<Customer>(true); }
    Customer* ActiveCustomer() const {
        for (Customer* c : Customers())
            if (c->gameObject().activeSelf()) return c;
        // Null when nobody is out, so callers have to check before using the result.
        return nullptr;
    }

    GasStation* station = nullptr;
};

TEST_F(StationTest, ActivationShowsTheBuildingOnceAndARestoreSkipsTheCelebration) {
    GameObject* kiosk = GameObject::Create("Kiosk");
    kiosk->SetActive(false);
    kiosk->transform().SetPosition({4, 0, 2});
    // The arrow takes its target from the linked object, so (4, 0, 2) is expected below.
    station->linkedObjects.push_back(kiosk);
    GameObject* confetti = GameObject::Create("Confetti");
    confetti->SetActive(false);
    station->confetti = confetti;
    int activations = 0;
    station->onActivation.AddListener([&] { ++activations; });
    GameObject* spot = GameObject::Create("TourSpot");
    auto* tours = GameObject::Create("Tours")->AddComponent<CameraTravelManager>();
    auto* tour = spot->AddComponent<CameraTravelEntity>();
    // The tour has to carry the building's type to be found; activation then records that type in
    // the profile's cameraTravels.
    tour->type = ECameraTravelType::GasStation;
    tour->location = &spot->transform();
    tours->entities.push_back(tour);
    gm->cameraTravelManager = tours;
    Register(&station->gameObject(), "L.Station");
    station->gameObject().SetActive(true);
    // The building starts with no stored state first, so the later Activate is a true first
    // activation and not a restore.
    world.Step(1 / 60.0f);
    EXPECT_FALSE(station->roof->activeSelf()) << "bare until activated";

    station->Activate();
    // Gives the building a step to write its state, which is stored as the text "1".
    world.Step(1 / 60.0f);
    LevelCache& cache = *Profile::instance().levelCache();
    EXPECT_TRUE(station->roof->activeSelf());
    EXPECT_TRUE(kiosk->activeSelf());
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(cache.cameraTravels, std::vector<ECameraTravelType>{ECameraTravelType::GasStation});
    EXPECT_EQ(Vector3(cache.arrowTargetX, cache.arrowTargetY, cache.arrowTargetZ), Vector3(4, 0, 2));
    EXPECT_EQ(cache.GetOrSet("L.Station").Get("isActive")->value, "1");

    // The same level loaded again.
    cache.cameraTravels.clear();
    // All traces of the first activation are wiped, so what shows up below can only come from the
    // restore.
    cache.arrowTargetX = cache.arrowTargetY = cache.arrowTargetZ = 0;
    kiosk->SetActive(false);
    confetti->SetActive(false);
    // The building goes but its record stays in the profile; the new one registered under the same
    // key picks it up.
    engine::Object::Destroy(&station->gameObject());
    world.Step(1 / 60.0f);
    GasStation* again = MakeStation();
    again->linkedObjects.push_back(kiosk);
    again->confetti = confetti;
    Register(&again->gameObject(), "L.Station");
    again->gameObject().SetActive(true);
    // Activate is not called this time: the stored "1" alone has to bring back the roof, the
    // linked object and the arrow.
    world.Step(1 / 60.0f);
    EXPECT_TRUE(again->isActive);
    EXPECT_TRUE(again->roof->activeSelf());
    EXPECT_TRUE(kiosk->activeSelf());
    EXPECT_EQ(Vector3(cache.arrowTargetX, cache.arrowTargetY, cache.arrowTargetZ), Vector3(4, 0, 2)) << "the arrow points again";
    EXPECT_FALSE(confetti->activeSelf()) << "no confetti on a restore";
    EXPECT_TRUE(cache.cameraTravels.empty()) << "no tour on a restore";
}

TEST_F(StationTest, ASpotReRunningActivateOnARestoredBuildingDoesNotCelebrateAgain) {
    // Written before the building becomes active, so it starts as one that was activated in an
    // earlier session.
    Profile::instance().levelCache()->GetOrSet("L.Station").Add("isActive", "1");
    GameObject* confetti = GameObject::Create("Confetti");
    confetti->SetActive(false);
    station->confetti = confetti;
    int activations = 0;
    station->onActivation.AddListener([&] { ++activations; });
    Register(&station->gameObject(), "L.Station");
    // The pump spot's restore runs its listeners before the building has started.
    station->Activate();
    station->gameObject().SetActive(true);
    world.Step(1 / 60.0f);
    station->Activate();
    EXPECT_TRUE(station->roof->activeSelf());
    EXPECT_FALSE(confetti->activeSelf());
    EXPECT_EQ(activations, 0);
}

TEST_F(StationTest, ABuildingWithoutLinkedObjectsLeavesTheArrowAlone) {
    LevelCache& cache = *Profile::instance().levelCache();
    // A marker value: activation would overwrite it if it set the arrow without a linked object to
    // point at.
    cache.arrowTargetX = 9;
    station->gameObject().SetActive(true);
    station->Activate();
    EXPECT_EQ(cache.arrowTargetX, 9);
}

TEST_F(StationTest, ADoorSwingsNinetyDegreesInAboutPointEightTwoSecondsAndTheFirstCustomerOutClosesIt) {
    GameObject* hinge = GameObject::Create("Door");
    GameObject* open = GameObject::Create("Open");
    open->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Door* door = hinge->AddComponent<Door>();
    door->openLocation = &open->transform();
    // The box reaches from -1 to 1 on each axis, so both customers are clear of it at z = 5 and
    // inside it at x = 0 and 0.3.
    auto* sensor = MakeSensor<DoorSensor>({0, 0, 0}, {2, 2, 2});
    sensor->door = door;
    Customer* a = MakeTemplate("A");
    Customer* b = MakeTemplate("B");
    for (Customer* c : {a, b}) {
        c->transform().SetPosition({0, 0, 5});
        c->gameObject().SetActive(true);
    }
    // Both start outside for a step, so the door opens on their entry.
    world.Step(0.02f);
    a->transform().SetPosition({0, 0, 0});
    b->transform().SetPosition({0.3f, 0, 0});
    // In steps of 0.02 s this is 40 steps; two more reach 0.84 s, so the two checks bracket the
    // 0.82 s of the test's name.
    world.RunSeconds(0.80f, 0.02f);
    const float angle = engine::Quaternion::Angle(hinge->transform().rotation(), open->transform().rotation());
    EXPECT_GT(angle, 0.5f) << "not open yet after 0.80 s";
    world.RunSeconds(0.04f, 0.02f);
    EXPECT_LT(engine::Quaternion::Angle(hinge->transform().rotation(), open->transform().rotation()), 0.01f);
    a->transform().SetPosition({0, 0, 5});
    world.Step(0.02f);
    // The door keeps no tally of who is inside, so the first exit is enough to close it.
    EXPECT_FALSE(door->isOpened) << "b is still inside, but nobody counts";
}

TEST_F(StationTest, APoolOfTwoTemplatesHoldsSixAndASeventhSpawnDoesNothing) {
    // Three copies are made of each template, hence a pool of six.
    level->customers = {MakeTemplate("A"), MakeTemplate("B")};
    station->gameObject().SetActive(true);
    CustomerPath* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    // Stops the timed spawning, so the calls below are the only source of customers.
    path->spawnLocation->CancelInvoke();
    EXPECT_EQ(path->objectPool.size(), 6u);
    EXPECT_EQ(path->checkpoints.size(), 2u);
    EXPECT_FALSE(path->checkpoints[1]->renderer->enabled()) << "markers are for editing only";
    // Unlike the money pool, this one does not grow: the seventh call finds it empty and must
    // return without a customer.
    for (int i = 0; i < 7; ++i) path->SpawnCustomer();
    EXPECT_TRUE(path->objectPool.empty());
    EXPECT_EQ(Walking(*path, Customers()), 6);
}

TEST_F(StationTest, CustomersComeOnlyOnceTheKioskIsBuiltAndPauseWhileTheTillIsFull) {
    level->customers = {MakeTemplate("A")};
    station->gameObject().SetActive(true);
    // The far end is 40 units away and has no disappearance point, so nobody returns to the pool
    // and the walking count equals the number spawned.
    CustomerPath* path = MakePath({{0, 0, 0}, {0, 0, 40}});
    LevelCache& cache = *Profile::instance().levelCache();
    // Several four-second intervals pass, so zero means the spawns were refused and not merely
    // late.
    world.RunSeconds(30.0f);
    EXPECT_EQ(Walking(*path, Customers()), 0) << "no customer before the kiosk";

    cache.isShopActivated = true;
    // Equal to the till's capacity, which counts as full.
    station->bank->currentAmount = 50;
    world.RunSeconds(10.5f);
    EXPECT_EQ(Walking(*path, Customers()), 0) << "a full till pauses spawning";

    station->bank->currentAmount = 0;
    // As long as one spawn interval, so it holds a single spawn. The timer kept running during the
    // pause, and the spawns skipped then are not made up for.
    world.RunSeconds(4.0f);
    EXPECT_EQ(Walking(*path, Customers()), 1) << "one every four seconds once there is room";
}

TEST_F(StationTest, ACustomerWalksThePathPaysAtTheTillAndGoesBackToThePool) {
    level->customers = {MakeTemplate("A")};
    station->gameObject().SetActive(true);
    // Along z the customer starts at 1, passes the checkpoint at 2, pays at 4, goes on to 6 and
    // vanishes at 10, where the last checkpoint and the disappearance point coincide.
    CustomerPath* path = MakePath({{0, 0, 2}, {0, 0, 6}, {0, 0, 10}});
    path->spawnLocation->CancelInvoke();
    MakeSensor<BankChargeSensor>({0, 0, 4})->bank = station->bank;
    MakeSensor<CustomerDisappearancePoint>({0, 0, 10});
    path->SpawnCustomer();
    Customer* c = ActiveCustomer();
    ASSERT_NE(c, nullptr);
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_EQ(c->state, ECustomerState::Walking);
    // The checkpoint at 2 is one unit from the start, so within a second the index must have moved
    // on.
    EXPECT_GE(c->checkpointIndex, 1);
    world.RunSeconds(6.0f, 0.02f);
    EXPECT_EQ(station->bank->currentAmount, 10) << "five bills of 2";
    EXPECT_FALSE(c->gameObject().activeSelf());
    // One template gives three copies, so three means that the walker has been returned.
    EXPECT_EQ(path->objectPool.size(), 3u) << "back in the pool";
}

TEST_F(StationTest, ASplitChargePaysWholeBillsOnlyAndNothingIntoAFullBank) {
    struct Case { int levelCharge, chargeLevel, bills; float before, after; };
    // A bill is worth the whole charge divided by the number of bills, rounded down. 10 * 3 / 5
    // gives five bills of 6, so 30; 7 / 5 gives bills of 1, so 5 arrives and the remainder of 2 is
    // not paid. The last case starts full and must stay at 50.
    for (Case k : {Case{10, 1, 5, 0, 10}, Case{10, 3, 5, 0, 30}, Case{7, 1, 5, 0, 5}, Case{10, 1, 5, 50, 50}}) {
        SCOPED_TRACE(k.levelCharge * k.chargeLevel);
        level->maxBankChargeAmount = k.levelCharge;
        Bank* bank = station->bank.get();
        bank->chargeAmount = k.chargeLevel;
        bank->currentAmount = k.before;
        Customer* c = MakeTemplate("Payer");
        c->cashAmountPerCharge = k.bills;
        c->transform().SetPosition({0, 1, 1});
        c->gameObject().SetActive(true);
        // No bank is passed in: the money goes to the bank of the level's station, which is the
        // one checked here.
        c->Charge();
        // At intervals of 0.1 s not all five bills can have left by now, so the sum must still be
        // short of the total.
        world.RunSeconds(0.25f, 0.02f);
        const float early = bank->currentAmount;
        world.RunSeconds(2.0f, 0.02f);
        EXPECT_EQ(bank->currentAmount, k.after);
        if (k.after > k.before) {
            EXPECT_LT(early, k.after) << "the bills leave 0.1 s apart";
        }
        // The same till serves all cases, so its slots and balance are cleared for the next one.
        bank->RemoveCash();
        engine::Object::Destroy(&c->gameObject());
    }
}

TEST_F(StationTest, EachVehiclePassingTheStandPaysItsBankAndAVehicleGoneMidwayPaysNoMore) {
    // Placed away from the station's till at the origin, so the two banks cannot be confused.
    Bank* standBank = MakeBank({10, 0, 0});
    GameObject* standGo = GameObject::Create("Stand");
    auto* stand = standGo->AddComponent<Stand>();
    stand->bank = standBank;
    auto* sensor = MakeSensor<StandSensor>({10, 0, 3}, {2, 2, 2});
    sensor->stand = stand;
    auto makeCar = [&](float z) {
        GameObject* car = GameObject::Create("Car");
        car->transform().SetPosition({10, 0, z});
        car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        // The collider sits on a tagged child and not on the car itself, and it moves with the
        // car's body.
        GameObject* centre = GameObject::Create("Centre");
        centre->tag = engine::ETag::CenterSensor;
        centre->transform().SetParent(&car->transform(), false);
        centre->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        return car;
    };
    GameObject* car = makeCar(8);
    // The sensor covers z from 2 to 4, so a car at 8 is outside for this step and enters with the
    // move.
    world.Step(0.02f);
    car->transform().SetPosition({10, 0, 3});
    world.RunSeconds(2.0f, 0.02f);
    EXPECT_EQ(standBank->currentAmount, 10);

    // The first car is still standing in the sensor. It has paid for its entry and adds nothing
    // more, so any increase comes from this one.
    GameObject* second = makeCar(8);
    world.Step(0.02f);
    second->transform().SetPosition({10, 0, 3});
    // Time for the bills at 0 and 0.1 s but not for the one at 0.2 s. Two bills of 2 on top of 10
    // make 14, and those already in flight still land after the car is gone.
    world.RunSeconds(0.16f, 0.02f);
    engine::Object::Destroy(second);
    world.RunSeconds(2.0f, 0.02f);
    EXPECT_EQ(standBank->currentAmount, 14) << "two bills left before the car was gone";
}

}  // namespace
