/*
 * Checks how many barrels a backpack takes, in which order they leave it, and which model a filled
 * slot shows. The tests build a carrier through the fixture and then change the level cache or the
 * flags that the backpack reads. Some call the backpack directly, while others step the world so
 * that physics and updates do the work. Capacity is read when asked for, so a changed cache value
 * counts at once.
 */
#include "game/oil/OilFixture.h"

using namespace game;

namespace {

class BackpackTest : public fixtures::OilFixture {};

TEST_F(BackpackTest, CapacityFollowsTheCacheAndTheSlotObjects) {
    EntityBackpack& b = *MakeCarrier({0, 0, 0}, 6)->backpack;
    LevelCache& cache = *Profile::instance().levelCache();
    ASSERT_EQ(b.slots.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        BackpackSlot* s = b.GetFirstEmptySlot();
        ASSERT_EQ(s, b.slots[static_cast<size_t>(i)].get()) << "pickups fill from the bottom";
        b.Add(*s);
    }
    EXPECT_EQ(b.GetFirstEmptySlot(), nullptr);
    EXPECT_TRUE(b.IsFull()) << "slots 4 and 5 lie beyond the capacity of 4";
    cache.maxPlayerBackpackSize = 5;  // a capacity purchase
    EXPECT_FALSE(b.IsFull());
    b.Add(*b.GetFirstEmptySlot());
    // The capacity drops to 4 while five barrels are carried. The fifth sits in slot 4 and must
    // still be found, or it could not be dropped.
    cache.maxPlayerBackpackSize = 4;
    EXPECT_EQ(b.GetFirstAvailableSlot(), b.slots[4].get()) << "drops take from the top, even above the capacity";

    // Nine exceeds the six slot objects, so the pack has to count as full at six.
    cache.maxPlayerBackpackSize = 9;  // bought beyond the model's slots
    Carry(b, 6);
    EXPECT_TRUE(b.IsFull());

    b.Remove(*b.slots[5]);
    EXPECT_FALSE(b.slots[5]->gameObject().activeSelf());
    EXPECT_EQ(b.slots.size(), 6u) << "a deactivated slot stays in the stack";
}

TEST_F(BackpackTest, AssistantCapacities) {
    EntityBackpack& b = *MakeCarrier({0, 0, 0}, 6)->backpack;
    b.isOwnerAssistant = true;
    Profile::instance().levelCache()->maxAssistantBackpackSize = 2;
    EXPECT_EQ(b.GetMaxAmount(), 2);
    b.useMaxCapacity = true;
    EXPECT_EQ(b.GetMaxAmount(), 3) << "regardless of purchases";
}

TEST_F(BackpackTest, AnimatedResetEmptiesTopDownATenthApartAndFillupAreasStartIt) {
    Player* p = MakeCarrier({0, 0, 0}, 6);
    EntityBackpack& b = *p->backpack;
    Carry(b, 3);
    engine::GameObject* area = engine::GameObject::Create("FillupArea");
    area->tag = engine::ETag::FillupArea;
    area->transform().SetPosition({0, 0, 0});
    area->AddComponent<engine::BoxCollider>()->isTrigger = true;
    world.Step(0.02f);  // the physics step reports the entry; the top barrel goes at once
    EXPECT_EQ(p->currentFillupArea.get(), area);
    // Only 0.021 s have passed since the entry, less than the tenth between two barrels, so just
    // the top slot is empty. The two runs below end near 0.121 s and 0.221 s, each just past the
    // next removal.
    world.Step(0.001f);
    EXPECT_TRUE(b.slots[2]->isEmpty);
    EXPECT_FALSE(b.slots[1]->isEmpty);
    world.RunSeconds(0.1f, 0.01f);
    EXPECT_TRUE(b.slots[1]->isEmpty);
    EXPECT_FALSE(b.slots[0]->isEmpty);
    world.RunSeconds(0.1f, 0.01f);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(b.slots[0]->gameObject().activeSelf()) << "the cascade hides slots but leaves them active";
    EXPECT_FALSE(b.slots[0]->renderers[0]->enabled());
}

TEST_F(BackpackTest, AFullSlotShowsTheLevelsModel) {
    Player* p = MakeCarrier({0, 0, 0}, 1);
    BackpackSlot& s = *p->backpack->slots[0];
    engine::GameObject* models[3];
    for (int i = 0; i < 3; ++i) {
        models[i] = engine::GameObject::Create("Model");
        models[i]->transform().SetParent(&s.transform(), false);
    }
    s.oil = models[0];
    s.battery = models[1];
    s.aircraft = models[2];
    // Electric power wins when both flags are set, so the second case shows the battery. A shown
    // value of -1 matches no index and expects all three models hidden.
    struct Case { bool electric, jet, full; int shown; };
    for (const Case& k : {Case{false, false, true, 0}, Case{true, true, true, 1}, Case{false, true, true, 2}, Case{false, false, false, -1}}) {
        level->useElectricPower = k.electric;
        level->useJetFuel = k.jet;
        s.isEmpty = !k.full;
        world.Step(0.01f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(models[i]->activeSelf(), i == k.shown) << k.electric << k.jet << k.full << i;
    }
}

}  // namespace
