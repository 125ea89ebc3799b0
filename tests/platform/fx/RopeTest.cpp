#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/Rope.h"

using namespace engine;

namespace {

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
    auto exactly = [](const std::vector<Vector3>& x, const std::vector<Vector3>& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(Vector3)) == 0;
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
    Rope* twin = GameObject::Create("Twin")->AddComponent<Rope>();
    for (Rope* r : {rope, twin}) {
        r->start = a;
        r->end = b;
        r->length = 4.0f;
        r->segmentCount = 10;
        r->ResetToRest();
        r->SetEnabled(false);  // stepped by hand below
    }
    auto exactly = [](const std::vector<Vector3>& x, const std::vector<Vector3>& y) {
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(Vector3)) == 0;
    };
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
            Rope::skipSettledSteps = true;
            rope->FixedUpdate();
            Rope::skipSettledSteps = false;
            twin->FixedUpdate();
            Rope::skipSettledSteps = true;
            restingSteps += rope->atRest() ? 1 : 0;
            ASSERT_TRUE(exactly(rope->points(), twin->points())) << c.change << ", step " << step;
        }
    }
    EXPECT_GT(restingSteps, 0) << "the table never let the rope come to rest";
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
