/*
 * Checks where an oil assistant decides to go and when it unloads its barrels. The fixture builds
 * a small station with two tanks, two ground barrels and a player far from both, and Hire brings
 * in assistants through GameManager as the game does. The choice test sets up load, barrels and
 * rival destinations by hand, then calls ChooseTarget directly; the drop-off test lets simulated
 * time run instead. Both use Dry to create the one situation in which staff hold back their oil.
 */
#include <vector>

#include "game/oil/OilFixture.h"
#include "game/staff/StaffTemplates.h"
#include "staff/StaffWork.h"

using namespace game;
using engine::Vector3;

namespace {

// Two tanks (the emptier one second in the registry), a pile of two barrels and oil
// assistants whose backpacks hold two.
class OilAssistantTest : public fixtures::OilFixture {
protected:
    // The template has four slots but the level's limit is two, so a carried load of two counts as
    // full. One step at the end lets the new objects start before a test touches them.
    void SetUp() override {
        OilFixture::SetUp();
        StaffWork::Reset();
        fixtures::MakeOilAssistantTemplate(*gm, 4);
        Profile::instance().levelCache()->maxAssistantBackpackSize = 2;
        // The fuller tank is created first, so code that simply took the first tank in the
        // registry would fail the cases that expect the emptier one.
        fuller = MakeTank({0, 0, 10}, 80.0f);
        emptier = MakeTank({5, 0, 10}, 20.0f);
        for (Container* t : {fuller, emptier})
            t->assistantDestination = &fixtures::ChildOf(&t->gameObject(), "StaffSpot", {0, 0, -2})->transform();
        pile = {MakeGroundBarrel({-5, 0, 0}), MakeGroundBarrel({-5, 0, 1})};
        for (Barrel* b : pile) b->isActive = true;
        player = MakePlayer({20, 0, -20});
        home = fixtures::MakeSpawnPoint("Home", {0, 0, -5});
        world.Step(1 / 60.0f);
    }

    // The home is passed in explicitly, so assistants hired together share it. The cast yields
    // null if the spawn gives nothing or another kind of assistant.
    OilAssistant* Hire() {
        PeopleInfo record = fixtures::Record(EUpgradeType::OilAssistant, "O");
        return dynamic_cast<OilAssistant*>(gm->SpawnAssistant(EAssistantType::Oil, home, false, &record));
    }
    // Holding back takes two conditions together: no oil in either tank and a player who is
    // filling. A non-null fill-up area is enough for the second, so the player's own object
    // serves.
    void Dry() {
        for (Container* t : {fuller, emptier}) t->amount = 0.0f;
        world.Step(1 / 60.0f);
        player->currentFillupArea = &player->gameObject();
    }

    Container* fuller = nullptr;
    Container* emptier = nullptr;
    std::vector<Barrel*> pile;
    Player* player = nullptr;
    engine::Transform* home = nullptr;
};

// Each case hires a fresh pair, prepares the scene, asks the first assistant to choose and then
// puts everything back for the next case.
TEST_F(OilAssistantTest, ChoosesBarrelsUntilFullThenTheEmptiestFreeTankElseHome) {
    enum class Where { Barrel0, Barrel1, Emptier, Fuller, Home };
    struct Case {
        const char* what;
        int carried;
        bool barrelsLeft;
        bool otherTakesBarrel0, otherTakesEmptier, dryWhileFilling;
        Where expected;
    };
    const std::vector<Case> cases = {
        {"empty: the first barrel", 0, true, false, false, false, Where::Barrel0},
        {"its barrel taken: the next one", 0, true, true, false, false, Where::Barrel1},
        {"room left and barrels waiting: more barrels", 1, true, false, false, false, Where::Barrel0},
        {"full, barrels waiting: the emptiest tank", 2, true, false, false, false, Where::Emptier},
        {"some load, pile bare: a tank", 1, false, false, false, false, Where::Emptier},
        {"emptiest tank taken: the next", 2, true, false, true, false, Where::Fuller},
        {"nothing carried, pile bare", 0, false, false, false, false, Where::Home},
        {"dry station, player filling", 2, true, false, false, true, Where::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OilAssistant* a = Hire();
        OilAssistant* other = Hire();
        world.Step(1 / 60.0f);
        Carry(*a->backpack, c.carried);
        for (Barrel* b : pile) b->isActive = c.barrelsLeft;
        // A barrel or tank counts as taken when another assistant has it as its destination, so
        // setting that pointer is all the claim needs.
        if (c.otherTakesBarrel0) other->controller->destination = &pile[0]->transform();
        if (c.otherTakesEmptier) other->controller->destination = emptier->assistantDestination.get();
        if (c.dryWhileFilling) Dry();

        a->controller->ChooseTarget();
        // The order must match the Where enum, whose value is used as the index: Emptier is 2 and
        // picks the third entry.
        const engine::Transform* targets[] = {&pile[0]->transform(), &pile[1]->transform(), emptier->assistantDestination.get(),
                                              fuller->assistantDestination.get(), home};
        EXPECT_EQ(a->controller->destination.get(), targets[static_cast<int>(c.expected)]);

        // Dismissal goes by type and removes one assistant per call, so two calls clear the pair.
        for (Assistant* x : {static_cast<Assistant*>(a), static_cast<Assistant*>(other)}) gm->DeleteAssistants(x->type);
        player->currentFillupArea = nullptr;
        // Dry emptied both tanks, and the next case needs the 80 and 20 levels back to tell them
        // apart.
        fuller->amount = 80.0f;
        emptier->amount = 20.0f;
        world.Step(1 / 60.0f);
    }
}

TEST_F(OilAssistantTest, DropsNothingWhileTheStationIsDryAndThePlayerFills) {
    OilAssistant* a = Hire();
    world.Step(1 / 60.0f);
    Carry(*a->backpack, 2);
    BarrelDropOffArea& area = *emptier->dropOffArea;
    // The drop-off area is registered by hand, so the test does not depend on the assistant
    // walking there.
    a->dropOffAreas.push_back(&area);
    Dry();

    // Half a second is about five passes, long enough for a barrel to drop if the hold did not
    // work.
    RunSeconds(0.5f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 0);
    EXPECT_EQ(a->backpack->GetFirstAvailableSlot(), a->backpack->slots[1].get());

    player->currentFillupArea = nullptr;
    // Two barrels need two passes, about 0.2 s, so 0.25 s leaves a small margin.
    RunSeconds(0.25f);
    EXPECT_EQ(area.GetProcessableBarrelCount(), 2) << "one barrel a pass, a pass every 0.1 s";
    EXPECT_TRUE(a->backpack->IsEmpty());
    EXPECT_TRUE(area.placeholders[0]->isOwnedByAssistant);
    EXPECT_EQ(StaffWork::barrels, 2);
}

}  // namespace
