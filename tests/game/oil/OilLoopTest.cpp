/*
 * Steps a small game world by hand and checks how oil barrels travel: from pile or truck, through
 * a carrier's backpack, to a tank's drop-off area and then into the tank as oil. The fixture
 * supplies the world and the builders, while each test picks positions and amounts and then runs
 * time up to either side of an expected event. Objects have to be in place before the step that
 * starts or detects them, so many tests take one short step before they begin to measure. Player,
 * tank, ads, camera tours and truck meet through the shared level, game manager and profile, whose
 * level cache holds the limits the tests change.
 */
#include "game/oil/OilFixture.h"
#include "oil/Barrels.h"
#include "monetization/AdManager.h"
#include "oil/Truck.h"
#include "persistence/LevelEntityDatabase.h"
#include "player/CameraTravelManager.h"

using namespace game;
using engine::Vector3;

namespace {

class OilLoopTest : public fixtures::OilFixture {};

// The tick is 0.1 s and the clock is read on both sides of it: after 0.02 + 0.05 = 0.07 s nothing
// has been dropped, after another 0.06 s (0.13 s) one barrel has. The full second that follows has
// time for ten ticks, so it is the limit of 4 that stops the count and not a lack of time.
TEST_F(OilLoopTest, StandingAtTheDropOffSendsOneBarrelPerTickAndTheAreaTakesOnlyABackpackful) {
    Container* tank = MakeTank({0, 0, 5}, 100);  // full: nothing is thrown in
    BarrelDropOffArea& area = *tank->dropOffArea;
    Player* p = MakeCarrier({0, 0, 3.6f}, 6);
    // The limit is 6 while the backpack is filled and 4 afterwards, so the carrier holds more than
    // the area accepts. Four of the six barrels leave, from slot 5 downwards, and slot 1 must
    // still be full. With equal numbers, an empty backpack would look the same as a reached limit.
    Profile::instance().levelCache()->maxPlayerBackpackSize = 6;
    Carry(*p->backpack, 6);
    Profile::instance().levelCache()->maxPlayerBackpackSize = 4;
    world.Step(0.02f);
    ASSERT_EQ(p->GetDropOffAreas().size(), 1u);
    RunSeconds(0.05f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 0) << "no tick before 0.1 s";
    RunSeconds(0.06f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 1);
    EXPECT_TRUE(p->backpack->slots[5]->isEmpty) << "the top barrel goes first";
    EXPECT_FALSE(area.placeholders[0]->renderer->enabled()) << "landing: shown only on arrival";
    RunSeconds(1.0f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 4) << "10 places, but a backpackful at most";
    EXPECT_EQ(area.GetAvailableBarrelLocation(), nullptr);
    EXPECT_FALSE(p->backpack->slots[1]->isEmpty);
    EXPECT_TRUE(area.placeholders[0]->renderer->enabled());
    EXPECT_FALSE(area.placeholders[0]->isOwnedByAssistant);

    p->transform().SetPosition({0, 0, -20});
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(p->GetDropOffAreas().empty()) << "leaving an area forgets them all";
}

TEST_F(OilLoopTest, TheTankThrowsAWaitingBarrelEvery07sAndEachAddsItsCarriersOil) {
    Container* tank = MakeTank({0, 0, 5}, 10);
    BarrelDropOffArea& area = *tank->dropOffArea;
    world.Step(0.01f);  // the area starts free; the first throw step finds nothing
    Wait(area, 3, false);
    // Only the middle place belongs to an assistant, so a single 15 is expected among the 25s. The
    // total proves that the owner is read per place, though not the order of arrival.
    area.placeholders[1]->isOwnedByAssistant = true;
    RunSeconds(0.65f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 3);
    RunSeconds(0.1f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 2);
    EXPECT_FALSE(area.placeholders[2]->gameObject().activeSelf()) << "from the highest waiting place";
    RunSeconds(0.7f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 1);
    RunSeconds(5.0f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 0);
    EXPECT_FLOAT_EQ(tank->amount, 10 + 25 + 15 + 25) << "player, assistant, player";
    EXPECT_TRUE(world.FindObjectsOfType<BarrelContainer>().size() <= 2u) << "landed barrels are gone (templates aside)";
}

TEST_F(OilLoopTest, OnlyDroppingTheLastBarrelAsksForAnInterstitial) {
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    Container* tank = MakeTank({0, 0, 5}, 100);
    Player* p = MakeCarrier({0, 0, 3.6f}, 3);
    Carry(*p->backpack, 3);
    world.Step(0.02f);
    for (int left : {2, 1, 0}) {
        // Each barrel gets at most 50 steps of 0.02 s, one second, and the loop ends on the step
        // that brings the count up. The flag is thus checked right after each drop, and a request
        // made one barrel too early would show. The tank is full, so dropped barrels stay in the
        // count.
        for (int i = 0; i < 50 && tank->dropOffArea->GetProcessableBarrelCount() < 3 - left; ++i) world.Step(0.02f);
        ASSERT_EQ(tank->dropOffArea->GetProcessableBarrelCount(), 3 - left);
        EXPECT_EQ(ads->isScheduledInterstialAd, left == 0) << left << " barrels left";
    }
}

// Both barrels use the same place, first the assistant's (10 + 15 = 25), then the player's (25 +
// 25 = 50). If the place kept its old owner mark, the second would add 15 and the tank would end
// at 40.
TEST_F(OilLoopTest, APlaceAnAssistantUsedLastGivesThePlayersBarrelFullOil) {
    Container* tank = MakeTank({0, 0, 5}, 10);
    world.Step(0.01f);
    Wait(*tank->dropOffArea, 1, true);
    RunSeconds(2.0f);
    ASSERT_FLOAT_EQ(tank->amount, 25.0f) << "the assistant's barrel: 15";
    Player* p = MakeCarrier({0, 0, 3.6f}, 1);
    Carry(*p->backpack, 1);
    RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(tank->amount, 50.0f) << "the player's barrel on the same place: 25";
}

// The two areas are separate objects that share only the database key, so the three barrels of the
// second one can only come from what was stored under that key. In both halves the area is
// registered before its first step, so that the key is known when it starts.
TEST_F(OilLoopTest, AReloadRestoresTheWaitingDropOffBarrelsAndTheTankTakesThem) {
    auto* db = engine::GameObject::Create("Db")->AddComponent<LevelEntityDatabase>();
    level->database = db;
    Container* before = MakeTank({0, 0, 5}, 100);  // full: they keep waiting
    db->entities.push_back({&before->dropOffArea->gameObject(), "L1.DropOff"});
    world.Step(0.01f);
    Wait(*before->dropOffArea, 3, false);
    world.Step(0.01f);
    // Tank and drop-off area are separate game objects, so both are destroyed, and a step runs
    // before the new pair takes over the key.
    engine::Object::Destroy(&before->gameObject());
    engine::Object::Destroy(&before->dropOffArea->gameObject());
    world.Step(0.01f);

    Container* after = MakeTank({0, 0, 5}, 100);
    db->entities.push_back({&after->dropOffArea->gameObject(), "L1.DropOff"});
    world.Step(0.01f);
    EXPECT_EQ(after->dropOffArea->GetProcessableBarrelCount(), 3);
    // Lowering the amount makes room for the restored barrels. Three throws need about 2.1 s, and
    // the rest of the 4 s is for the flights: 10 + 3 * 25 = 85.
    after->amount = 10;
    RunSeconds(4.0f);
    EXPECT_EQ(after->dropOffArea->GetProcessableBarrelCount(), 0);
    EXPECT_FLOAT_EQ(after->amount, 10 + 3 * 25);
}

// The first barrel would bring 95 + 25 = 120, but the tank stops at 100 and the surplus is lost.
// The barrel is still used up, so two of the three go on waiting.
TEST_F(OilLoopTest, AFullTankKeepsTheRestWaiting) {
    Container* tank = MakeTank({0, 0, 5}, 95);
    world.Step(0.01f);
    Wait(*tank->dropOffArea, 3, false);
    RunSeconds(4.0f);
    EXPECT_FLOAT_EQ(tank->amount, 100.0f);
    EXPECT_EQ(tank->dropOffArea->GetProcessableBarrelCount(), 2);
}

TEST_F(OilLoopTest, WalkingIntoAGroundBarrelPicksItIntoTheLowestFreeSlot) {
    Player* p = MakeCarrier({0, 0, 0}, 6);
    Barrel* b = MakeGroundBarrel({3, 0, 0});
    b->isActive = true;
    world.Step(0.02f);
    p->transform().SetPosition({3, 0, 0});
    world.Step(0.02f);
    // The slot counts as taken as soon as the barrel is picked, while its picture waits for the
    // landing. Code that looks for a free slot must therefore go by isEmpty and not by the
    // renderer.
    EXPECT_FALSE(b->isActive);
    BackpackSlot& s = *p->backpack->slots[0];
    EXPECT_FALSE(s.isEmpty);
    EXPECT_FALSE(s.renderers[0]->enabled()) << "shown when the flying barrel lands";
    RunSeconds(1.0f);
    EXPECT_TRUE(s.renderers[0]->enabled());
    EXPECT_EQ(gm->GetActiveBarrelCount(), 0);
    // Picking up does not destroy the ground barrel. It only turns inactive, and the same object
    // is then offered as the place to refill.
    EXPECT_EQ(gm->GetReplaceableBarrel(), b);
}

TEST_F(OilLoopTest, ADestroyedPileBarrelIsReplacedAtItsOrigin) {
    Barrel* b = MakeGroundBarrel({4, 0, 1});
    world.Step(0.01f);
    // The barrel is moved after its first step, so its origin (4, 0, 1) and its last position (9,
    // 0, 9) differ and the check can tell which of them the replacement uses.
    b->transform().SetPosition({9, 0, 9});
    engine::GameObject* tmpl = engine::GameObject::Create("BarrelTemplate");
    tmpl->SetActive(false);
    tmpl->AddComponent<Barrel>();
    gm->barrel = tmpl;
    engine::Object::Destroy(&b->gameObject());
    world.Step(0.01f);
    ASSERT_EQ(gm->barrels.size(), 1u);
    ASSERT_TRUE(gm->barrels[0]);
    EXPECT_NE(gm->barrels[0].get(), b);
    EXPECT_EQ(gm->barrels[0]->transform().position(), Vector3(4, 0, 1));
}

// In the second case the shot aims at (4, 1, 0) while the target sits at height 8, so the arc
// passes below it. The third case skips FireAtPoint and leaves the barrel homing.
TEST_F(OilLoopTest, ABarrelThatLosesItsWayIsRemovedBelowTheGroundWithoutItsCallback) {
    struct Case {
        const char* name;
        bool launched;
        Vector3 target;
        bool targetDestroyed;
    };
    const Case cases[] = {
        {"launched, its destination destroyed in flight", true, {4, 1, 0}, true},
        {"launched on an arc that misses", true, {4, 8, 0}, false},
        {"homing, its destination destroyed", false, {4, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->transform().SetPosition(c.target);
        BarrelPlaceholder* b = BarrelPlaceholder::Spawn({0, 1, 0}, engine::Quaternion::identity, target->transform(), 0.1f);
        ASSERT_NE(b, nullptr);
        bool arrived = false;
        b->callback = [&arrived](BarrelPlaceholder&) { arrived = true; };
        if (c.launched) b->FireAtPoint({4, 1, 0});
        // The reference turns false once the barrel is destroyed, so it can be tested after the
        // run, when the raw pointer must no longer be used.
        engine::Ref<BarrelPlaceholder> flight(b);
        RunSeconds(0.1f);
        if (c.targetDestroyed) engine::Object::Destroy(target);
        RunSeconds(3.0f);
        EXPECT_FALSE(flight) << "still in the air or falling";
        EXPECT_FALSE(arrived);
        if (!c.targetDestroyed) engine::Object::Destroy(target);
    }
}

class TruckTest : public fixtures::OilFixture {
protected:
    Truck* MakeTruck() {
        engine::GameObject* go = engine::GameObject::Create("Truck");
        go->transform().SetPosition({-4, 2, 0});
        return go->AddComponent<Truck>();
    }
};

// On level 1 the truck holds back until the oil tank tour is listed in the level cache. Adding the
// entry by hand opens the gate without running a camera tour.
TEST_F(TruckTest, DeliversOnlyOnceTheFirstLevelsTourRanAndOnlyToFreePlaces) {
    Barrel* a = MakeGroundBarrel({0, 0, 0});
    Barrel* b = MakeGroundBarrel({1, 0, 0});
    LevelCache& cache = *Profile::instance().levelCache();
    ASSERT_TRUE(cache.ShouldShowOnboardingInstructions());
    cache.barrelUnloadSpeed = 3;
    MakeTruck();
    RunSeconds(3.0f);
    EXPECT_FALSE(level->CanFillupContainers());
    EXPECT_FALSE(a->isReserved || a->isActive || b->isReserved || b->isActive) << "level 1 before the oil tour";

    cache.cameraTravels.push_back(ECameraTravelType::OilTanks);
    RunSeconds(1.0f);  // one interval: throws at 0 s and 0.3 s, the third finds the pile full
    // A thrown barrel has its place reserved until it lands and turns active, so either state
    // counts here. After the longer run both must be active with no reservation left.
    EXPECT_TRUE(a->isReserved || a->isActive);
    EXPECT_TRUE(b->isReserved || b->isActive);
    RunSeconds(2.5f);
    EXPECT_TRUE(a->isActive && b->isActive);
    EXPECT_FALSE(a->isReserved || b->isReserved);
    EXPECT_EQ(gm->GetPickableBarrels().size(), 2u);
}

TEST_F(OilLoopTest, TheFirstLevelsTanksRunningDryStartTheOilTutorialOnce) {
    Player* p = MakeCarrier({0, 0, 0}, 2);
    p->look = p->gameObject().AddComponent<PlayerLook>();
    engine::GameObject* tours = engine::GameObject::Create("Tours");
    auto* travel = tours->AddComponent<CameraTravelManager>();
    auto* entry = tours->AddComponent<CameraTravelEntity>();
    entry->type = ECameraTravelType::OilTanks;
    entry->location = &tours->transform();
    travel->entities.push_back(entry);
    gm->cameraTravelManager = travel;
    engine::GameObject* pile = engine::GameObject::Create("Pile");
    // The pile starts inactive so that the tutorial's switching it on can be seen.
    pile->SetActive(false);
    engine::GameObject* place = engine::GameObject::Create("Place");
    place->transform().SetParent(&pile->transform(), false);
    place->AddComponent<Barrel>();
    level->barrels = pile->AddComponent<Barrels>();
    Container* a = MakeTank({0, 0, 5}, 0.2f);
    Container* b = MakeTank({5, 0, 5}, 0.5f);

    // Taking 0.3 from the tanks in turn would leave 0.4 in the second one. Both must read 0, which
    // shows that the tutorial drains what is left.
    gm->RemoveOil(0.3f);
    LevelCache& cache = *Profile::instance().levelCache();
    EXPECT_FLOAT_EQ(a->amount, 0.0f);
    EXPECT_FLOAT_EQ(b->amount, 0.0f) << "the tutorial empties every tank";
    EXPECT_TRUE(pile->activeSelf());
    ASSERT_EQ(gm->barrels.size(), 1u);
    EXPECT_TRUE(gm->barrels[0]->isActive);
    EXPECT_EQ(std::count(cache.cameraTravels.begin(), cache.cameraTravels.end(), ECameraTravelType::OilTanks), 1);
    EXPECT_TRUE(p->look->isTraveling);
    EXPECT_TRUE(level->CanFillupContainers());

    // The barrel is switched off by hand because a second run of the tutorial would switch it on
    // again.
    gm->barrels[0]->isActive = false;
    gm->RemoveOil(0.3f);
    EXPECT_FALSE(gm->barrels[0]->isActive) << "once per level cache";
    EXPECT_EQ(cache.cameraTravels.size(), 1u);
}

}  // namespace
