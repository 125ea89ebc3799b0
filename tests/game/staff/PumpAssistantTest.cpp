/*
 * Follows pump assistants from hiring through serving cars to dismissal. The fixture lays out one
 * lane with two pumps, homes for the staff and a floor to walk on; ArriveAt puts a car at a chosen
 * pump and Hire spawns an assistant from a record. Some tests call the controller's ChooseTarget
 * or SetDestination directly to check a single decision, while others run simulated time and look
 * at the nozzle, the car and the StaffWork counters. A nozzle counts as held when the assistant
 * refers to it and it is parented to the hand, so tests that fake a grip set both.
 */
#include <cmath>
#include <vector>

#include "game/staff/StaffTemplates.h"
#include "game/traffic/StationFixture.h"
#include "staff/StaffWork.h"

using namespace game;
using engine::Vector3;

namespace {

// One lane with pumps at x = 40 and x = 30 (pads at z = 5), a walkable floor round them and
// three pump-assistant spawn points north of the first pump.
class PumpAssistantTest : public fixtures::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        StaffWork::Reset();
        // Centred on (35, 5) and 80 by 40 in size, the floor spans x from -5 to 75 and z from -15
        // to 25, which takes in the pads and the homes.
        fixtures::MakeFloor({35, 0, 5}, {80, 0, 40});
        fixtures::MakePumpAssistantTemplate(*gm);
        for (int i = 0; i < 3; ++i)
            level->pumpAssistantSpawnLocations.push_back(fixtures::MakeSpawnPoint("Home", {45.0f - static_cast<float>(i), 0, 10}));
        level->oilAssistantSpawnLocations.push_back(fixtures::MakeSpawnPoint("OilHome", {10, 0, 10}));
        lane = MakeLane(2);
        // The interval is longer than any test here runs, so the cars at the pumps are those that
        // ArriveAt places.
        lane.spawn->baseSpawnInterval = 1000.0f;
        car = MakeTemplate("Car");
        MakePlayer({100, 0, 100});
    }

    // Pump 0 gives x = 40 and pump 1 gives x = 30, matching the lane. The car gets the lane's path
    // and a checkpoint as if it had driven in, and the quarter second lets the pump take notice of
    // it before the caller goes on.
    Vehicle* ArriveAt(int pump) {
        Vehicle* v = Place(car, Vector3(40.0f - 10.0f * static_cast<float>(pump), 0, 0));
        v->path = lane.path;
        v->checkpointIndex = 4;
        world.RunSeconds(0.25f);
        return v;
    }
    // GameManager picks the spawn point, the next free one for pump staff, so hiring order decides
    // where each one stands.
    PumpAssistant* Hire(const PeopleInfo& record) { return dynamic_cast<PumpAssistant*>(gm->SpawnPumpAssistant(&record)); }
    static engine::Transform* Pad(Pump* p) { return &p->GetPlayerLocation()->transform(); }
    static engine::NavMeshAgent& Agent(Assistant* a) { return *a->agent; }

    Lane lane;
    Vehicle* car = nullptr;
};

// The expected values follow upgraded speed times boost plus 0.1 per sudu. With 2.5 and sudu 1
// that is 2.6, and a boost of 1.5 gives 3.75 + 0.1 = 3.85, so the trait part is not boosted. An
// extra assistant uses a flat 4.0, or 6.0 when boosted.
TEST_F(PumpAssistantTest, SpeedComesFromTraitsUpgradesAndTheBoostFromTheNextDestination) {
    struct Case {
        const char* what;
        bool extra;
        int sudu;
        float upgradedSpeed;
        float normal, boosted;
    };
    const std::vector<Case> cases = {
        {"common, sudu 1, no upgrades", false, 1, 2.5f, 2.6f, 3.85f},
        {"sudu 3 after one speed upgrade", false, 3, 3.0f, 3.3f, 4.8f},
        {"extra assistant ignores traits and upgrades", true, 0, 3.0f, 4.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile::instance().levelCache()->pumpAssistantSpeed = c.upgradedSpeed;
        PeopleInfo record = fixtures::Record(EUpgradeType::PumpAssistant, "A", c.sudu);
        // An extra assistant has no record, so it is spawned with a null one and the extra flag
        // set.
        Assistant* a = c.extra ? gm->SpawnAssistant(EAssistantType::Pump, level->pumpAssistantSpawnLocations[0].get(), true, nullptr)
                               : Hire(record);
        ASSERT_NE(a, nullptr);
        world.Step(1 / 60.0f);
        // Speed is worked out when a destination is set, so even its own spawn point will do as a
        // target.
        a->controller->SetDestination(a->spawnLocation.get());
        EXPECT_NEAR(Agent(a).speed, c.normal, 1e-5f);
        EXPECT_EQ(Agent(a).stoppingDistance, 0.0f);

        gm->addSpeedTime = 1.5f;
        gm->m_addSpeedByAd.Raise();
        EXPECT_NEAR(Agent(a).speed, c.normal, 1e-5f) << "the boost waits for the next destination";
        a->controller->SetDestination(a->spawnLocation.get());
        EXPECT_NEAR(Agent(a).speed, c.boosted, 1e-5f);

        // The boost lives in the game manager, not in the assistant, so it must go back to 1
        // before the next case measures its normal speed.
        gm->addSpeedTime = 1.0f;
        gm->m_addSpeedByAd.Raise();
        engine::Object::Destroy(&a->gameObject());
        world.Step(1 / 60.0f);
    }
}

// Assistants keep apart by looking at each other's destinations: a pump another one is heading for
// is skipped. The order of the choices therefore decides who gets what.
TEST_F(PumpAssistantTest, TwoAssistantsNeverHeadForOnePump) {
    ArriveAt(0);
    ArriveAt(1);
    ASSERT_EQ(gm->GetOccupiedPumps().size(), 2u);
    std::vector<Assistant*> staff;
    for (int i = 0; i < 3; ++i) staff.push_back(Hire(fixtures::Record(EUpgradeType::PumpAssistant, "A")));
    world.Step(1 / 60.0f);

    // All three stand nearest the first pump and choose one after the other.
    for (Assistant* a : staff) a->controller->ChooseTarget();
    EXPECT_EQ(staff[0]->controller->destination.get(), Pad(lane.pumps[0]));
    EXPECT_EQ(staff[1]->controller->destination.get(), Pad(lane.pumps[1])) << "the next-nearest free pump";
    EXPECT_EQ(staff[2]->controller->destination.get(), staff[2]->spawnLocation.get()) << "none left: home";

    staff[0]->controller->ChooseTarget();
    EXPECT_EQ(staff[0]->controller->destination.get(), Pad(lane.pumps[0])) << "its own choice does not block it";

    // A nozzle off its pump takes that pump out of the choice.
    lane.pumps[0]->pistol->SetParent(&lane.pumps[0]->currentVehicle->transform());
    // The second pump is still claimed by the second assistant, so with the first one out of the
    // choice only home remains.
    staff[0]->controller->ChooseTarget();
    EXPECT_EQ(staff[0]->controller->destination.get(), staff[0]->spawnLocation.get());
}

// The limit is six seconds. The check at 5.9 s finds the nozzle still in hand, and 0.15 s later,
// at 6.05 s, it must be back on the pump.
TEST_F(PumpAssistantTest, ANozzleHeldSixSecondsGoesBackToItsPump) {
    auto* a = Hire(fixtures::Record(EUpgradeType::PumpAssistant, "A"));
    Pistol* nozzle = lane.pumps[0]->pistol.get();
    world.Step(1 / 60.0f);
    a->SetCurrentPistol(nozzle);
    nozzle->SetParent(a->pumpHandLocation.get());
    a->agent->SetIsStopped(true);  // kept from walking it back to the pad

    world.RunSeconds(5.9f);
    EXPECT_EQ(a->currentPistol.get(), nozzle);
    EXPECT_FALSE(lane.pumps[0]->IsPistolInPlace());
    world.RunSeconds(0.15f);
    EXPECT_EQ(a->currentPistol.get(), nullptr);
    EXPECT_TRUE(lane.pumps[0]->IsPistolInPlace());
    // The timer is back at zero, so the next nozzle gets its full six seconds.
    EXPECT_EQ(static_cast<PumpAssistantController*>(a->controller.get())->pistolHoldTime, 0.0f);
}

// The whole job runs without help: the assistant finds the car, walks to the pad, plugs in the
// nozzle, fills the tank and hangs the nozzle back.
TEST_F(PumpAssistantTest, ServesAWaitingCarFromThePadToAFullTankWithItsCharm) {
    gm->SetState(EGameState::InProgress);
    auto* a = Hire(fixtures::Record(EUpgradeType::PumpAssistant, "A", 1, 5));
    Vehicle* v = ArriveAt(0);
    Pump* pump = lane.pumps[0];
    ASSERT_EQ(v->currentPump.get(), pump);

    // Being plugged in is a passing state that is over by the end, so the loop samples it every
    // 0.05 s and remembers if it was ever seen. The 12 s bound ends the loop if the car never
    // fills.
    bool plugged = false;
    for (float t = 0; t < 12.0f && !v->IsFilled(); t += 0.05f) {
        world.RunSeconds(0.05f);
        plugged = plugged || pump->pistol->currentVehicle.get() == v;
    }
    EXPECT_TRUE(plugged);
    EXPECT_TRUE(v->IsFilled());
    EXPECT_FLOAT_EQ(pump->oliAdd, 1.5f) << "charm 5 over addParmem 10, plus one";
    // The tank is full at this moment, but the assistant still needs a little time to count the
    // job and put the nozzle away.
    world.RunSeconds(0.1f);
    EXPECT_EQ(StaffWork::fillUps, 1);
    EXPECT_EQ(Profile::instance().levelCache()->statistics.vehiclesFilledUp, 0) << "staff fill-ups are not the player's";
    EXPECT_TRUE(pump->IsPistolInPlace());
    EXPECT_LT(StaffWork::longestIdleWhileCarWaits, 1.1f) << "it set off within one choice interval";
    EXPECT_EQ(a->state, EAssistantState::Run) << "heading home";
}

// Level start goes through the records in order and keeps a separate queue of spawn points for
// each kind of staff.
TEST_F(PumpAssistantTest, LevelStartSpawnsEveryRecordAtTheNextFreePointOfItsKind) {
    LevelCache& cache = *Profile::instance().levelCache();
    // The oil record sits between pump records on purpose: P2 still gets the second pump point, x
    // = 44, because O1 draws from the oil points. P4 is the fourth pump assistant for three points
    // and wraps round to x = 45.
    cache.peopleList = {fixtures::Record(EUpgradeType::PumpAssistant_Specal_3, "P1", 4, 6, 5),
                        fixtures::Record(EUpgradeType::OilAssistant_2, "O1"),
                        fixtures::Record(EUpgradeType::PumpAssistant, "P2"),
                        fixtures::Record(EUpgradeType::PumpAssistant_2, "P3"),
                        fixtures::Record(EUpgradeType::PumpAssistant_3, "P4")};
    cache.peopleList[0].isSpecail = true;
    fixtures::MakeOilAssistantTemplate(*gm, 1);
    // The template gets a renderer and two named materials, so the name on each spawned copy shows
    // which one was applied: the first for special staff, the second for common.
    auto* tmpl = gm->pumpAssistant->GetComponent<PumpAssistant>();
    tmpl->cupMat = tmpl->gameObject().AddComponent<engine::Renderer>();
    tmpl->cupMat1.name = "special";
    tmpl->cupMat2.name = "common";
    level->Start();  // as at a level load

    ASSERT_EQ(gm->GetAssistantsCount(), 5);
    std::vector<std::string> names;
    for (const auto& a : gm->assistants) names.push_back(a->name);
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "O1", "P2", "P3", "P4"}));
    // No step runs between the level start and these reads, so the positions are the spawn points
    // themselves and not places walked to.
    auto at = [&](int i) { return gm->assistants[static_cast<size_t>(i)]->transform().position(); };
    EXPECT_EQ(at(0), Vector3(45, 0, 10));
    EXPECT_EQ(at(1), Vector3(10, 0, 10));
    EXPECT_NE(dynamic_cast<OilAssistant*>(gm->assistants[1].get()), nullptr);
    EXPECT_EQ(at(2), Vector3(44, 0, 10));
    EXPECT_EQ(at(3), Vector3(43, 0, 10));
    EXPECT_EQ(at(4), Vector3(45, 0, 10)) << "every point taken: the first again";
    const Assistant& special = *gm->assistants[0];
    EXPECT_EQ(special.type, EUpgradeType::PumpAssistant_Specal_3);
    EXPECT_EQ(special.sudu, 4);
    EXPECT_EQ(special.meili, 6);
    EXPECT_FALSE(special.isExtra);
    EXPECT_EQ(special.spawnLocation.get(), level->pumpAssistantSpawnLocations[0].get());
    EXPECT_EQ(special.cupMat->material.name, "special");
    EXPECT_EQ(gm->assistants[2]->cupMat->material.name, "common");
    // Only P1 has a non-zero qinheli. The result is its full 5, where an average over the five
    // assistants would give 1.
    EXPECT_FLOAT_EQ(gm->GetAssistantsQinhe(), 5.0f);
}

// Upgrades and dismissals both address staff by type, not by name or pointer. An upgrade reaches
// both twins, while a dismissal removes a single assistant, the one hired last.
TEST_F(PumpAssistantTest, LevelUpsReachEveryAssistantOfTheTypeAndDismissalTakesTheLastOne) {
    PeopleInfo record = fixtures::Record(EUpgradeType::PumpAssistant_2, "Twin");
    auto* first = Hire(record);
    auto* other = Hire(fixtures::Record(EUpgradeType::PumpAssistant, "Other"));
    auto* second = Hire(record);
    world.Step(1 / 60.0f);

    record.meili = 3;
    record.level = 1;
    gm->UpgradeAssistants(record);
    EXPECT_EQ(first->meili, 3);
    EXPECT_EQ(second->level, 1);
    EXPECT_EQ(other->meili, 0);

    Pistol* nozzle = lane.pumps[0]->pistol.get();
    second->SetCurrentPistol(nozzle);
    nozzle->SetParent(second->pumpHandLocation.get());
    gm->DeleteAssistants(EUpgradeType::PumpAssistant_2);
    // This is checked before the next step, so the nozzle must return during the dismissal call
    // itself and not later, when the object goes away.
    EXPECT_TRUE(lane.pumps[0]->IsPistolInPlace()) << "a dismissed assistant hangs its nozzle back";
    world.Step(1 / 60.0f);
    ASSERT_EQ(gm->GetAssistantsCount(), 2);
    EXPECT_EQ(gm->assistants[0].get(), first);
    EXPECT_EQ(gm->assistants[1].get(), other);

    gm->DeleteAssistants(EUpgradeType::OilAssistant);  // none of that type: nothing happens
    EXPECT_EQ(gm->GetAssistantsCount(), 2);
}

// Extra staff stay for a fixed 150 s. The run stops at 149.8 s to see the assistant still at work,
// then passes the limit at 150.2 s.
TEST_F(PumpAssistantTest, AnExtraAssistantLeavesAfter150SecondsWithTheNozzleHungBack) {
    Assistant* a = gm->SpawnAssistant(EAssistantType::Pump, level->pumpAssistantSpawnLocations[1].get(), true, nullptr);
    ASSERT_NE(a, nullptr);
    // The reference turns false once the object is destroyed. The raw pointers must not be used
    // after that, so the final checks go through the reference and the manager.
    engine::Ref<Assistant> ref(a);
    auto* pumpAssistant = dynamic_cast<PumpAssistant*>(a);
    // The hold limit is raised far beyond the run; otherwise the nozzle would go back after six
    // seconds and its return at the end would prove nothing.
    static_cast<PumpAssistantController*>(a->controller.get())->maxPistolHoldTime = 1000.0f;
    EXPECT_EQ(a->type, EUpgradeType::PumpAssistant);
    EXPECT_TRUE(level->takenAssistantPositions.empty()) << "extra assistants use the offer's own spot";
    world.Step(1 / 60.0f);
    Pistol* nozzle = lane.pumps[1]->pistol.get();
    pumpAssistant->SetCurrentPistol(nozzle);
    nozzle->SetParent(pumpAssistant->pumpHandLocation.get());
    a->agent->SetIsStopped(true);

    // The coarser step of 1/20 s keeps the long run cheap.
    world.RunSeconds(149.8f, 1 / 20.0f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(pumpAssistant->currentPistol.get(), nozzle);
    EXPECT_EQ(gm->GetAssistantsCount(), 1);
    world.RunSeconds(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gm->GetAssistantsCount(), 0);
    EXPECT_TRUE(gm->assistants.empty());
    EXPECT_TRUE(lane.pumps[1]->IsPistolInPlace());
}

}  // namespace
