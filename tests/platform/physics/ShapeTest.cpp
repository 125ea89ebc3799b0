/*
 * Checks overlap and push arithmetic on bare WorldShape values, then the copying of physics
 * components between live objects. A table of hand-computed pairs fixes the answers expected from
 * Penetration and Overlaps. A seeded random run then holds Overlaps on boxes to the answer of
 * BoxesTouchByAxes. The last test makes its own World, because it needs game objects and a query.
 */
#include <gtest/gtest.h>

#include <random>

#include "PhysicsTestKit.h"
#include "platform/physics/WorldShape.h"
#include "platform/reflect/Instantiate.h"

namespace engine {
namespace {

using namespace testkit;

// For pairs that do not overlap, push is left zero and is not compared.
struct PairCase {
    const char* what;
    WorldShape s, o;
    bool overlap;
    Vector3 push;  // expected push of s out of o (checked when overlapping)
};

TEST(ShapeTest, PairTestsAndPushes) {
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    // The turned corner at 1.15 overlaps by 0.5 + 0.7071 - 1.15 = 0.0571. The sphere off the edge
    // has its centre 0.424 from that edge, just over its radius of 0.4, though the bounds overlap.
    // In the last case 2.5 - 1.5 equals the two radii together, so bare contact counts as overlap
    // with a zero push.
    const PairCase cases[] = {
        {"boxes side by side", WorldShape::Box({0.9f, 0, 0}, {0.5f, 0.5f, 0.5f}, {}), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), true, {0.1f, 0, 0}},
        {"boxes apart", WorldShape::Box({1.1f, 0, 0}, {0.5f, 0.5f, 0.5f}, {}), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), false, {}},
        // A turned box's corner reaches 0.707 out, so it misses a box 1.25 away but not 1.15.
        {"turned box corner misses", WorldShape::Box({1.25f, 0, 0}, {0.5f, 0.5f, 0.5f}, turned), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), false, {}},
        {"turned box corner hits", WorldShape::Box({1.15f, 0, 0}, {0.5f, 0.5f, 0.5f}, turned), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), true, {0.0571f, 0, 0}},
        {"sphere on a box face", WorldShape::Sphere({0, 0.9f, 0}, 0.5f), WorldShape::Box({}, {1, 0.5f, 1}, {}), true, {0, 0.1f, 0}},
        {"sphere off a box edge", WorldShape::Sphere({0.8f, 0.8f, 0}, 0.4f), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), false, {}},
        {"sphere centre inside a box", WorldShape::Sphere({0, 0.4f, 0}, 0.2f), WorldShape::Box({}, {1, 0.5f, 1}, {}), true, {0, 0.3f, 0}},
        {"capsule lying across a box", WorldShape::Capsule({-3, 0.7f, 0}, {3, 0.7f, 0}, 0.3f), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), true, {0, 0.1f, 0}},
        {"capsule passing a box corner", WorldShape::Capsule({0.6f, 0, -3}, {3, 0, 0}, 0.1f), WorldShape::Box({}, {0.5f, 0.5f, 0.5f}, {}), false, {}},
        {"capsules crossing", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.3f), WorldShape::Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.3f), true, {0, -0.1f, 0}},
        {"sphere touching a capsule cap", WorldShape::Sphere({0, 2.5f, 0}, 0.5f), WorldShape::Capsule({0, 0, 0}, {0, 1.5f, 0}, 0.5f), true, {0, 0, 0}},
    };
    for (const PairCase& c : cases) {
        Vector3 push;
        float depth = 0;
        const bool hit = shape::Penetration(c.s, c.o, push, depth);
        EXPECT_EQ(hit, c.overlap) << c.what;
        EXPECT_EQ(shape::Overlaps(c.s, c.o), c.overlap) << c.what;
        // Swapping the shapes must not change the yes or no answer; the push belongs to s, so it
        // is checked in one order only.
        EXPECT_EQ(shape::Overlaps(c.o, c.s), c.overlap) << c.what << " (swapped)";
        if (hit && c.overlap) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(push[k], c.push[k], 1e-3f) << c.what << " axis " << k;
        }
    }
}

// The box test answers most overlaps from one point well inside both boxes. Through random
// pairs, many of them touching face to face, turned by grid angles or by anything, and with
// rotations a little off unit length, it must answer exactly as the fifteen axes do.
TEST(ShapeTest, BoxOverlapShortcutsGiveTheFullTestsAnswer) {
    std::mt19937 rng(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Picks one of four kinds with equal chance: no turn, a multiple of 45 degrees about y, an
    // arbitrary turn scaled off unit length by up to 2e-5, or an arbitrary turn as it comes.
    auto turn = [&]() {
        switch (pick(4)) {
            case 0: return Quaternion::identity;
            case 1: return Quaternion::Euler(0, pick(8) * 45.0f, 0);
            case 2: {
                Quaternion q = Quaternion::Euler(real(-180, 180), real(-180, 180), real(-180, 180));
                const float off = 1.0f + real(-2e-5f, 2e-5f);  // drifted by repeated products
                return Quaternion(q.x * off, q.y * off, q.z * off, q.w * off);
            }
            default: return Quaternion::Euler(real(-180, 180), real(-180, 180), real(-180, 180));
        }
    };
    int touching = 0, apart = 0;
    for (int k = 0; k < 200000; ++k) {
        const bool grid = pick(2) == 0;  // half-unit sizes and places: faces meet exactly
        // On the grid, half extents run from 0.25 to 2 in steps of 0.25 and centres from -3 to 3
        // in steps of 0.5, values a float holds exactly. Unturned boxes with half extents 0.5 and
        // centres 1 apart therefore touch without rounding.
        auto size = [&] { return grid ? 0.25f * (1 + pick(8)) : real(0.01f, 4.0f); };
        auto place = [&] { return grid ? 0.5f * (pick(13) - 6) : real(-3, 3); };
        const WorldShape s = WorldShape::Box({place(), place(), place()}, {size(), size(), size()}, turn());
        const WorldShape o = WorldShape::Box({place(), place(), place()}, {size(), size(), size()}, turn());
        const bool full = shape::BoxesTouchByAxes(s, o);
        ASSERT_EQ(shape::Overlaps(s, o), full) << "pair " << k;
        // Compared with the axis test in the same swapped order, so the two orders need not agree
        // with each other where rounding decides.
        ASSERT_EQ(shape::Overlaps(o, s), shape::BoxesTouchByAxes(o, s)) << "pair " << k << " (swapped)";
        (full ? touching : apart)++;
    }
    // Touching and apart must each make up more than a tenth of the 200000 pairs, or the
    // comparison above would prove little.
    EXPECT_GT(touching, 20000);
    EXPECT_GT(apart, 20000);
}

TEST(ShapeTest, CopiesKeepEveryPhysicsField) {
    Debug::SetEcho(false);
    World world;
    GameObject* car = GameObject::Create("Car");
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    box->center = {0, 0.5f, 0};
    box->isTrigger = true;
    auto* cap = car->AddComponent<CapsuleCollider>();
    cap->radius = 0.3f;
    cap->height = 3;
    cap->direction = 2;
    car->AddComponent<SphereCollider>()->radius = 0.7f;
    auto* rb = car->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->mass = 3;

    GameObject* copy = Instantiate(*car, Vector3(10, 0, 0), Quaternion::identity);
    auto* box2 = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(box2->size, Vector3(2, 1, 4));
    EXPECT_EQ(box2->center, Vector3(0, 0.5f, 0));
    EXPECT_TRUE(box2->isTrigger);
    auto* cap2 = copy->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap2->radius, 0.3f);
    EXPECT_EQ(cap2->height, 3.0f);
    EXPECT_EQ(cap2->direction, 2);
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->radius, 0.7f);
    auto* rb2 = copy->GetComponent<Rigidbody>();
    EXPECT_TRUE(rb2->isKinematic);
    EXPECT_FALSE(rb2->useGravity);
    EXPECT_EQ(rb2->mass, 3.0f);
    // The copied collider must find the copy's own body, not the original's.
    EXPECT_EQ(box2->attachedRigidbody(), rb2);
    // The three copied shapes all contain this point: the box spans y 0 to 1, and 0.2 is within
    // the radii 0.3 and 0.7. The original stands 10 away and stays out of the count.
    EXPECT_EQ(Physics::OverlapSphere({10, 0.2f, 0}, 0.05f).size(), 3u);
}

}  // namespace
}  // namespace engine
