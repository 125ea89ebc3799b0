/*
 * Checks how a tank's amount turns into its label, colour, fill statistics, shared oil total and
 * save entry. Tanks are built inactive, completed and then woken, and a world step runs before
 * label, total or saved value is read, since those are refreshed by updates. The level cache and
 * game manager hold the shared state.
 */
#include "game/GameFixture.h"
#include "oil/Container.h"

using namespace game;
using engine::GameObject;

namespace {

class ContainerTest : public fixtures::GameFixture {
protected:
    // The label is attached while the tank is inactive, so it is already set when the container
    // wakes. The amount is written last, after waking.
    Container* MakeTank(float amount) {
        GameObject* go = GameObject::Create("Tank");
        go->SetActive(false);
        auto* c = go->AddComponent<Container>();
        GameObject* label = GameObject::Create("Label");
        label->transform().SetParent(&go->transform());
        c->textAmount = label->AddComponent<engine::TextMesh>();
        go->SetActive(true);
        c->amount = amount;
        return c;
    }
};

// 90 plus 25 would be 115; the tank stops at 100 and the surplus is lost.
TEST_F(ContainerTest, FillingToTheTopCapsShowsFullAndCountsOnceWithinTheCooldown) {
    Container* c = MakeTank(90);
    int first = 0;
    c->onFirstTimeFilledUp.AddListener([&] { ++first; });
    c->AddOil(25, false);
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(c->amount, 100.0f);
    EXPECT_EQ(c->textAmount->text, "已满");
    EXPECT_EQ(Profile::instance().levelCache()->statistics.oilTanksFilledUp, 1);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Profile::instance().hasFilledUpTank);

    c->amount = 99;  // drained a little, full again within 3 s
    c->AddOil(25, false);
    EXPECT_EQ(Profile::instance().levelCache()->statistics.oilTanksFilledUp, 1);
    // The 3-second cooldown is over, so only the assistant flag can keep the count at 1.
    world.RunSeconds(3.1f);
    c->amount = 99;
    c->AddOil(25, true);
    EXPECT_EQ(Profile::instance().levelCache()->statistics.oilTanksFilledUp, 1) << "an assistant's fill does not count";
    EXPECT_EQ(first, 1);
}

TEST_F(ContainerTest, ExtraFloorsRaiseTheCapacityAndColoursFollowTheAmount) {
    Container* c = MakeTank(100);
    world.Step(1 / 60.0f);
    EXPECT_TRUE(c->IsFull());
    // One more floor enlarges the tank, so the same 100 units now read as 90%.
    Profile::instance().levelCache()->oilContainerFloors = 1;
    world.Step(1 / 60.0f);
    EXPECT_FALSE(c->IsFull());
    EXPECT_EQ(c->textAmount->text, "90%");
    c->amount = 29.9f;
    EXPECT_EQ(c->GetColor(), c->colorLow);
    // The boundary belongs to the upper colour: 29.9 is low, 30.0 is medium.
    c->amount = 30.0f;
    EXPECT_EQ(c->GetColor(), c->colorMedium);
}

// What a short tank gives is not deducted from the next one's charge: removing 0.3 from 0.2 and
// 5.0 leaves 0 and 4.7, not 4.9.
TEST_F(ContainerTest, RemoveOilChargesEachNonEmptyTankTheFullAmount) {
    struct Case {
        std::vector<float> before, after;
    };
    const Case cases[] = {{{0.2f, 5.0f}, {0.0f, 4.7f}}, {{0.2f, 0.1f, 5.0f}, {0.0f, 0.0f, 4.7f}}, {{0.0f, 1.0f}, {0.0f, 0.7f}}};
    for (const Case& k : cases) {
        // Drops the tanks of the previous case, which would otherwise be charged first.
        gm->containers.clear();
        std::vector<Container*> tanks;
        for (float a : k.before) tanks.push_back(MakeTank(a));
        Profile::instance().level = 2;  // no oil tutorial here
        gm->RemoveOil(0.3f);
        for (size_t i = 0; i < tanks.size(); ++i) EXPECT_NEAR(tanks[i]->amount, k.after[i], 1e-5f);
    }
}

// Each 0.9 is cut to 0 before adding; truncating the sum of 1.8 would give 1.
TEST_F(ContainerTest, TheOilTotalTruncatesEachTank) {
    MakeTank(0.9f);
    MakeTank(0.9f);
    world.Step(1 / 60.0f);
    EXPECT_EQ(gm->GetAllContainerOilAmount(), 0);
    EXPECT_EQ(gm->oilAmount, 0);
}

TEST_F(ContainerTest, TheAmountIsSavedAndRestored) {
    auto* db = GameObject::Create("Db")->AddComponent<LevelEntityDatabase>();
    level->database = db;
    GameObject* go = GameObject::Create("Tank");
    go->SetActive(false);
    auto* c = go->AddComponent<Container>();
    // The entry with the save key is added before the tank wakes, so the container can find its
    // own id.
    db->entities.push_back({go, "L1.Tank1"});
    go->SetActive(true);
    world.Step(1 / 60.0f);
    c->amount = 42.5f;
    world.Step(1 / 60.0f);
    SaveEntity* e = Profile::instance().levelCache()->GetOrSet("L1.Tank1").Get("amount");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, "42.5");
}

}  // namespace
