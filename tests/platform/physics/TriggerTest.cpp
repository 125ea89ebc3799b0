#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsSystem.h"

#include "PhysicsTestKit.h"

namespace engine {
namespace {

using namespace testkit;
using Log = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        pad = MakeBox("Pad", {0, 0.5f, 0}, {2, 1, 2}, true);
        player = MakeBall("Player", {5, 0.5f, 0}, 0.5f, true);
        Listen(pad, log);
        Listen(player, log);
    }
    void TearDown() override { Physics::triggersNeedRigidbody = true; }
    void Step() { world.Step(Time::fixedDeltaTime); }
    void Walk(float x) { player->transform().SetPosition({x, 0.5f, 0}); }

    World world;
    GameObject* pad = nullptr;
    GameObject* player = nullptr;
    Log log;
};

TEST_F(TriggerTest, MoveInStayAndMoveOut) {
    Step();
    EXPECT_TRUE(log.empty());
    Walk(1.2f);  // touching through the sphere's side
    Step();
    EXPECT_EQ(log, (Log{"Pad enter Player", "Player enter Pad"}));
    log.clear();
    Walk(0.0f);
    world.RunFrames(5, Time::fixedDeltaTime);
    EXPECT_TRUE(log.empty()) << "staying inside reports nothing";
    Walk(3.0f);
    Step();
    EXPECT_EQ(log, (Log{"Pad exit Player", "Player exit Pad"}));
}

TEST_F(TriggerTest, ReportsWaitForAPhysicsStep) {
    Walk(0.0f);
    world.Step(0.001f);  // a frame without a physics step
    EXPECT_TRUE(log.empty());
    world.Step(0.02f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerTest, DisableAndReEnableLeaveAndEnterAgain) {
    Walk(0.0f);
    Step();
    log.clear();
    auto* c = player->GetComponent<Collider>();
    c->SetEnabled(false);
    Step();
    EXPECT_EQ(log, (Log{"Pad exit Player", "Player exit Pad"}));
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    c->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"Pad enter Player", "Player enter Pad"}));

    // Switching off and on between two steps (a standing character refreshing its collider)
    // reports it leaving at the end of the frame and entering again at the next step.
    log.clear();
    c->SetEnabled(false);
    c->SetEnabled(true);
    world.Step(0.001f);
    EXPECT_EQ(log, (Log{"Pad exit Player", "Player exit Pad"}));
    log.clear();
    world.Step(0.02f);
    EXPECT_EQ(log, (Log{"Pad enter Player", "Player enter Pad"}));
}

TEST_F(TriggerTest, DeactivatedObjectLeavesAndOnlyTheSurvivorHears) {
    Walk(0.0f);
    Step();
    log.clear();
    player->SetActive(false);
    Step();
    EXPECT_EQ(log, (Log{"Pad exit Player"}));
    log.clear();
    player->SetActive(true);
    Step();
    EXPECT_EQ(log, (Log{"Pad enter Player", "Player enter Pad"}));
}

TEST_F(TriggerTest, DestroyedObjectLeavesInTheSameFrame) {
    Walk(0.0f);
    Step();
    log.clear();
    Object::Destroy(player);
    world.Step(0.001f);  // no physics step: the exit comes before the object is freed
    EXPECT_EQ(log, (Log{"Pad exit Player"}));
    log.clear();
    world.RunFrames(3, 0.02f);
    EXPECT_TRUE(log.empty());
}

// A despawn point destroying what enters it: the destroyed side hears nothing more, and the
// point hears the exit once.
struct Despawner : Behaviour {
    void OnTriggerEnter(Collider& other) override { Object::Destroy(&other.gameObject()); }
};

TEST_F(TriggerTest, DestroyInsideEnterSkipsTheDestroyedSide) {
    pad->AddComponent<Despawner>();
    Walk(0.0f);
    Step();
    EXPECT_EQ(log, (Log{"Pad enter Player", "Pad exit Player"}));
}

TEST_F(TriggerTest, RigidbodyRuleDecidesWhetherStaticPairsReport) {
    GameObject* wall = MakeBox("Wall", {0.5f, 0.5f, 0}, {1, 1, 1});
    Listen(wall, log);
    Step();
    EXPECT_TRUE(log.empty()) << "no body on either side";
    Physics::triggersNeedRigidbody = false;
    Step();
    EXPECT_EQ(log, (Log{"Pad enter Wall", "Wall enter Pad"}));
}

TEST_F(TriggerTest, SolidPairsAndPartsOfOneBodyDoNotReport) {
    pad->GetComponent<Collider>()->isTrigger = false;
    Walk(0.0f);
    Step();
    EXPECT_TRUE(log.empty());

    // A trigger child of the player's body overlapping the player's own sphere.
    Walk(5.0f);
    GameObject* sensor = MakeBox("Sensor", {0, 0, 0}, {1, 1, 1}, true);
    sensor->transform().SetParent(&player->transform(), false);
    Listen(sensor, log);
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, ChildColliderReportsAlsoReachTheBodyObject) {
    // The listener sits on the body's object; the sensor collider is a child without one.
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({10, 0, 0});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(car, log);
    GameObject* sensor = MakeBox("CarSensor", {0, 0.5f, 0}, {1, 1, 1});
    sensor->transform().SetParent(&car->transform(), false);
    Listen(sensor, log);
    car->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(log, (Log{"Pad enter CarSensor", "CarSensor enter Pad", "Car enter Pad"}));
}

TEST(TriggerOrder, FollowsRegistrationOrderAndRepeats) {
    Debug::SetEcho(false);
    auto run = [](bool reversed) {
        World world;
        Log log;
        std::vector<GameObject*> made;
        for (int k = 0; k < 4; ++k) {
            int i = reversed ? 3 - k : k;
            std::string name = "T0";
            name[1] = static_cast<char>('0' + i);
            GameObject* t = MakeBox(name, {i * 3.0f, 0.5f, 0}, {2, 1, 2}, true);
            Listen(t, log);
            made.push_back(t);
        }
        GameObject* walker = MakeBall("W", {0, 0.5f, 20}, 0.4f, true);
        GameObject* bar = MakeBox("Bar", {4.5f, 0.5f, 20}, {12, 1, 0.5f});
        bar->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(bar, log);
        world.Step(0.02f);
        walker->transform().SetPosition({3, 0.5f, 0});
        bar->transform().SetPosition({4.5f, 0.5f, 0});
        world.Step(0.02f);
        return log;
    };
    Log forward = run(false);
    EXPECT_EQ(forward, run(false));
    // Reports of the receiving triggers, in creation order: T0..T3 meet the bar, T1 the walker.
    Log triggersOnly;
    for (auto& line : forward)
        if (line[0] == 'T') triggersOnly.push_back(line);
    EXPECT_EQ(triggersOnly, (Log{"T0 enter Bar", "T1 enter W", "T1 enter Bar", "T2 enter Bar", "T3 enter Bar"}));
    Log reversed = run(true);
    EXPECT_EQ(reversed.front(), "T3 enter Bar");
}


// Static colliders keep their shapes between steps; each of these changes must still be seen.
TEST_F(TriggerTest, StaticPadFollowsEveryChangeOfItsShape) {
    GameObject* base = GameObject::Create("Base");
    pad->transform().SetParent(&base->transform());
    auto* box = pad->GetComponent<BoxCollider>();
    Walk(5.0f);
    Step();
    ASSERT_TRUE(log.empty());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool touching;
    };
    const Case cases[] = {
        {"parent moved onto the player", [&] { base->transform().SetPosition({5, 0, 0}); }, true},
        {"parent moved away", [&] { base->transform().SetPosition({0, 0, 0}); }, false},
        {"box grown to reach the player", [&] { box->size = {10, 1, 2}; }, true},
        {"box shrunk back", [&] { box->size = {2, 1, 2}; }, false},
        {"centre shifted onto the player", [&] { box->center = {5, 0, 0}; }, true},
        {"centre back", [&] { box->center = {0, 0, 0}; }, false},
        {"parent scaled up", [&] { base->transform().SetLocalScale({5, 1, 1}); }, true},
    };
    for (const Case& c : cases) {
        log.clear();
        c.change();
        Step();
        Log want = c.touching ? Log{"Pad enter Player", "Player enter Pad"} : Log{"Pad exit Player", "Player exit Pad"};
        EXPECT_EQ(log, want) << c.what;
    }
}

// Tearing a world down frees colliders in pairs without reports; the survivors' pairs must not
// point at freed memory afterwards, and a destroyed partner still reports its exit.
TEST_F(TriggerTest, FreedAndDestroyedPartnersLeaveTheirPairs) {
    std::vector<GameObject*> pads;
    for (int i = 0; i < 20; ++i) {
        GameObject* p = MakeBox("P", {5.0f + 0.05f * static_cast<float>(i), 0.5f, 0}, {2, 1, 2}, true);
        pads.push_back(p);
    }
    Walk(5.0f);
    Step();
    EXPECT_EQ(PhysicsSystem::Get().activePairCount(), 20u);
    for (int i = 0; i < 10; ++i) World::current().FreeImmediately(pads[static_cast<size_t>(i)]);
    EXPECT_EQ(PhysicsSystem::Get().activePairCount(), 10u);
    log.clear();
    Object::Destroy(pads[10]);
    Step();
    EXPECT_EQ(log, (Log{"Player exit P"}));
    EXPECT_EQ(PhysicsSystem::Get().activePairCount(), 9u);
    Walk(-20.0f);
    Step();
    EXPECT_EQ(PhysicsSystem::Get().activePairCount(), 0u);
}

}  // namespace
}  // namespace engine
