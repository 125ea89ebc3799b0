#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string_view>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/Rope.h"

using namespace engine;

namespace {

bool exactly(const std::vector<Vector3>& x, const std::vector<Vector3>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(Vector3)) == 0;
}

class RopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = &GameObject::Create("Pump")->transform();
        b = &GameObject::Create("Nozzle")->transform();
        a->SetPosition({0, 2, 0});
        b->SetPosition({2, 2, 0});
        GameObject* go = GameObject::Create("Hose");
        go->SetActive(false);
        rope = go->AddComponent<Rope>();
        rope->start = a;
        rope->end = b;
        rope->length = 4.0f;
        rope->segmentCount = 10;
        go->SetActive(true);
    }
    // Every point within reach of the start, and the chain no longer than its length.
    void ExpectWithinBounds(float slack) {
        for (const Vector3& p : rope->points()) ASSERT_LE(Vector3::Distance(p, a->position()), rope->length * (1 + slack));
        EXPECT_LE(rope->CurrentLength(), rope->length * (1 + slack));
    }
    // A twin of the rope; both are switched off to be stepped by hand, the twin doing every
    // step's work.
    Rope* SteppedByHandWithATwin() {
        Rope* twin = GameObject::Create("Twin")->AddComponent<Rope>();
        for (Rope* r : {rope, twin}) {
            r->start = a;
            r->end = b;
            r->length = 4.0f;
            r->segmentCount = 10;
            r->ResetToRest();
            r->SetEnabled(false);
        }
        return twin;
    }
    void StepBoth(Rope& twin) {
        Rope::skipSettledSteps = true;
        rope->FixedUpdate();
        Rope::skipSettledSteps = false;
        twin.FixedUpdate();
        Rope::skipSettledSteps = true;
    }
    World world;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, RestShapesSpanTheEnds) {
    ASSERT_EQ(rope->points().size(), 11u);
    EXPECT_EQ(rope->points().front(), a->position());
    EXPECT_EQ(rope->points().back(), b->position());
    EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.1f) << "hanging uses the whole length";
    EXPECT_LT(rope->points()[5].y, 1.0f) << "and sags below the ends";

    rope->restShape = ERopeRestShape::Straight;
    rope->ResetToRest();
    for (const Vector3& p : rope->points()) EXPECT_NEAR(p.y, 2.0f, 1e-4f);
}

TEST_F(RopeTest, SettlesUnderGravityWithinItsLengthAndFollowsEnds) {
    world.RunSeconds(3.0f);
    ExpectWithinBounds(0.05f);
    EXPECT_LT(rope->points()[5].y, 1.0f);
    // Pull the far end; the rope follows it and still keeps its length.
    b->SetPosition({3.5f, 2, 0});
    world.RunSeconds(2.0f);
    EXPECT_EQ(rope->points().back(), b->position());
    ExpectWithinBounds(0.05f);
    for (const Vector3& p : rope->points()) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
}

TEST_F(RopeTest, DisabledRopeFreezesAndResetRestoresRest) {
    world.RunSeconds(0.5f);
    rope->SetEnabled(false);
    const std::vector<Vector3> frozen = rope->points();
    b->SetPosition({-2, 5, 1});
    world.RunSeconds(1.0f);
    EXPECT_EQ(rope->points(), frozen);

    rope->ResetToRest();
    EXPECT_EQ(rope->points().back(), b->position());
    EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.1f);
    rope->SetEnabled(true);
    world.RunSeconds(2.0f);
    ExpectWithinBounds(0.05f);
}

// A reset that finds nothing changed since the last one keeps its points; after any change
// it must give what a new rope would.
TEST_F(RopeTest, RepeatedResetsMatchAFreshRopeAfterEachChange) {
    auto fresh = [&] {
        Rope* other = GameObject::Create("Other")->AddComponent<Rope>();
        other->start = rope->start;
        other->end = rope->end;
        other->length = rope->length;
        other->segmentCount = rope->segmentCount;
        other->iterations = rope->iterations;
        other->restShape = rope->restShape;
        other->ResetToRest();
        return other->points();
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"end moved", [&] { b->SetPosition({2.5f, 2, 0}); }},
        {"start moved", [&] { a->SetPosition({0, 2.5f, 0}); }},
        {"length", [&] { rope->length = 5.0f; }},
        {"segment count", [&] { rope->segmentCount = 7; }},
        {"iterations", [&] { rope->iterations = 3; }},
        {"rest shape", [&] { rope->restShape = ERopeRestShape::Straight; }},
        {"steps while enabled", [&] { world.RunSeconds(0.1f); }},
        {"end let go", [&] { rope->end = nullptr; }},
    };
    rope->ResetToRest();
    for (const Case& c : cases) {
        c.apply();
        rope->ResetToRest();
        EXPECT_TRUE(exactly(rope->points(), fresh())) << c.change;
        rope->ResetToRest();  // again, with nothing changed in between
        EXPECT_TRUE(exactly(rope->points(), fresh())) << c.change << ", twice";
    }
}

// A rope at rest skips its steps; through a table of changes it must stay bit for bit with a
// twin that does every step's work.
TEST_F(RopeTest, ARopeAtRestMatchesOneThatKeepsStepping) {
    Rope* twin = SteppedByHandWithATwin();
    struct Case {
        const char* change;
        std::function<void(Rope&)> apply;
    } cases[] = {
        {"nothing", [](Rope&) {}},
        {"end moved", [&](Rope&) { b->SetPosition({2.5f, 2, 0}); }},
        {"start moved", [&](Rope&) { a->SetPosition({0, 2.5f, 0}); }},
        {"length", [](Rope& r) { r.length = 3.5f; }},
        {"iterations", [](Rope& r) { r.iterations = 5; }},
        {"damping", [](Rope& r) { r.damping = 0.2f; }},
        {"gravity", [](Rope& r) { r.gravity = {0, -4, 0}; }},
        {"segment count", [](Rope& r) { r.segmentCount = 6; }},
        {"end let go", [](Rope& r) { r.end = nullptr; }},
        {"end caught", [&](Rope& r) { r.end = b; }},
        {"start let go", [](Rope& r) { r.start = nullptr; }},
    };
    int restingSteps = 0;
    for (const Case& c : cases) {
        // Moving an end moves it for both; every other change is made to each rope.
        c.apply(*rope);
        if (std::string_view(c.change).find("moved") == std::string_view::npos) c.apply(*twin);
        for (int step = 0; step < 900; ++step) {
            StepBoth(*twin);
            restingSteps += rope->atRest() ? 1 : 0;
            ASSERT_TRUE(exactly(rope->points(), twin->points())) << c.change << ", step " << step;
        }
    }
    EXPECT_GT(restingSteps, 0) << "the table never let the rope come to rest";
}

// A hose hung back retraces the steps it took the last time it hung from the same rest shape;
// through random hangs, pulls and changes it must stay bit for bit with a twin that works out
// every step.
TEST_F(RopeTest, RetracedStepsFromRestMatchOnesWorkedOut) {
    Rope* twin = SteppedByHandWithATwin();
    Transform* hook = &GameObject::Create("Hook")->transform();
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const Vector3 hung{2, 2, 0};
    hook->SetPosition({0.5f, 2, 0.5f});
    for (int round = 0; round < 120 && !HasFailure(); ++round) {
        switch (pick(9)) {
            case 0: b->SetPosition({static_cast<float>(pick(5)) * 0.5f, 1.5f, 0}); break;  // carried off
            case 1: rope->length = twin->length = pick(2) ? 4.0f : 3.0f; break;
            case 2: rope->damping = twin->damping = pick(2) ? 0.05f : 0.1f; break;
            case 3: rope->end = twin->end = pick(3) ? b : (pick(2) ? hook : nullptr); break;
            case 4: rope->iterations = twin->iterations = pick(2) ? 12 : 4; break;
            case 5: rope->restShape = twin->restShape = pick(2) ? ERopeRestShape::Hanging : ERopeRestShape::Straight; break;
            default:  // hung back, now and then on another hook
                b->SetPosition(pick(4) ? hung : Vector3{2, 2.5f, 0});
                rope->ResetToRest();
                twin->ResetToRest();
        }
        const int steps = pick(3) ? pick(60) : 200;
        for (int step = 0; step < steps; ++step) {
            if (step == 20 && pick(6) == 0) b->SetPosition(b->position() + Vector3{0.25f, 0, 0});  // taken mid-swing
            StepBoth(*twin);
            ASSERT_TRUE(exactly(rope->points(), twin->points())) << "round " << round << ", step " << step;
        }
    }
    EXPECT_EQ(twin->stepsKnown(), 0);
    EXPECT_GT(rope->stepsKnown(), 500) << "the hangs were never retraced";
}

// Left alone long enough, a slack hose ends in a two-step float cycle rather than still.
TEST_F(RopeTest, ASlackHoseComesToRestInATwoStepCycle) {
    a->SetPosition({10.4500008f, 1.60000002f, -6});
    b->SetPosition({10.5499992f, 1.10000002f, -6});
    rope->length = 3.5f;
    rope->segmentCount = 12;
    rope->ResetToRest();
    rope->SetEnabled(false);
    std::vector<Vector3> before, twoBefore;
    int stepsToRest = -1;
    for (int step = 0; step < 3000 && stepsToRest < 0; ++step) {
        twoBefore = before;
        before = rope->points();
        rope->FixedUpdate();
        if (rope->atRest()) stepsToRest = step;
    }
    ASSERT_GT(stepsToRest, 0);
    EXPECT_TRUE(exactly(rope->points(), twoBefore));
    EXPECT_FALSE(exactly(rope->points(), before)) << "still, not a cycle";
}

TEST_F(RopeTest, FreeEndHangsStraightDown) {
    rope->end = nullptr;
    rope->ResetToRest();
    EXPECT_NEAR(rope->points().back().y, -2.0f, 1e-3f);
    world.RunSeconds(2.0f);
    EXPECT_NEAR(rope->points().back().y, -2.0f, 0.2f);
    EXPECT_NEAR(rope->points().back().x, 0.0f, 1e-3f);
}

}  // namespace
