/*
 * Steps single rigid bodies through a world and checks where they come to rest, what velocity they
 * keep and how they react to code. Each test makes its bodies, sets velocities or forces and runs
 * fixed steps of 0.02 s. A floor at y = 0 is present without being created, so a resting body's
 * centre sits at its radius or half its height.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace engine {
namespace {

using namespace testkit;

class BodyTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    World world;
};

TEST_F(BodyTest, LaunchedBodyLandsAndRestsOnTheGround) {
    GameObject* bill = MakeBall("Bill", {0, 1, 0}, 0.25f, false);
    auto* rb = bill->GetComponent<Rigidbody>();
    rb->velocity = {2, 4, 0};
    world.RunSeconds(0.3f, 0.02f);
    EXPECT_GT(bill->transform().position().y, 1.5f) << "still rising";
    world.RunSeconds(2.0f, 0.02f);
    const Vector3 landed = bill->transform().position();
    EXPECT_NEAR(landed.y, 0.25f, 1e-5f);
    // At 2 units/s a landing point of 1.95 means roughly 0.97 s in the air; any sliding after
    // touchdown would carry it further.
    EXPECT_NEAR(landed.x, 1.95f, 0.06f) << "ballistic flight, then no sliding";
    EXPECT_EQ(rb->velocity, Vector3::zero);
    EXPECT_TRUE(rb->IsSleeping());
    world.RunFrames(10, 0.02f);
    const Vector3 later = bill->transform().position();
    // Components are compared without tolerance, since a resting body must not creep even by a
    // rounding error.
    EXPECT_TRUE(later.x == landed.x && later.y == landed.y && later.z == landed.z) << "rests exactly in place";

    // Pushing it again wakes it; it slides nowhere once back on the ground.
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    world.Step(0.02f);
    EXPECT_GT(bill->transform().position().y, 0.25f);
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_NEAR(bill->transform().position().y, 0.25f, 1e-5f);
    EXPECT_NEAR(bill->transform().position().x, landed.x, 1e-5f);
}

TEST_F(BodyTest, FallsOntoAStaticBoxAndDropsWhenItGoes) {
    GameObject* table = MakeBox("Table", {0, 0.5f, 0}, {2, 1, 2});
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0.3f, 3, 0});
    crate->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* rb = crate->AddComponent<Rigidbody>();
    world.RunSeconds(2.0f, 0.02f);
    // The table's top is at y = 1 and the crate is 0.5 high, so its centre rests at 1.25; turning
    // it about the vertical axis does not alter that.
    EXPECT_NEAR(crate->transform().position().y, 1.25f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().x, 0.3f, 1e-5f);
    EXPECT_TRUE(rb->IsSleeping());

    // The crate is asleep by now, so losing its support has to wake it.
    table->SetActive(false);
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 1e-4f);
}

TEST_F(BodyTest, WallsStopTheVelocityIntoThem) {
    MakeBox("Wall", {2, 2, 0}, {1, 4, 4});
    GameObject* ball = MakeBall("Ball", {0, 1, 0}, 0.5f, false);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {5, 0, 1};
    world.RunSeconds(1.0f, 0.02f);
    // Unhindered, the ball would reach x = 5. The wall's face is at 2 - 0.5 = 1.5, and the radius
    // of 0.5 holds the centre at 1.0.
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-4f) << "against the wall's face at x = 1.5";
    EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity.z, 1.0f, 1e-5f) << "slides along it";
}

TEST_F(BodyTest, KinematicBodiesMoveOnlyByCode) {
    GameObject* car = MakeBall("Car", {0, 2, 0}, 0.5f, true);
    auto* rb = car->GetComponent<Rigidbody>();
    // A kinematic body keeps this velocity but is not moved by it.
    rb->velocity = {3, 0, 0};
    world.RunFrames(10, 0.02f);
    EXPECT_EQ(car->transform().position(), Vector3(0, 2, 0));
    rb->MovePosition({4, 2, 1});
    EXPECT_EQ(car->transform().position(), Vector3(0, 2, 0)) << "applied by the next step";
    world.Step(0.02f);
    EXPECT_EQ(car->transform().position(), Vector3(4, 2, 1));

    // Switching to dynamic hands it to gravity.
    rb->isKinematic = false;
    // The velocity set earlier would now take effect, so it is cleared to let the body drop
    // straight down.
    rb->velocity = Vector3::zero;
    world.RunSeconds(1.5f, 0.02f);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(BodyTest, ForceModesScaleByMassAndStep) {
    GameObject* a = MakeBall("A", {0, 5, 0}, 0.5f, false);
    auto* rb = a->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2;
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by the mass at once, without waiting for a step: 4 / 2 = 2.
    EXPECT_EQ(rb->velocity, Vector3(2, 0, 0));
    rb->AddForce({0, 0, 100}, ForceMode::Force);  // 50 units/s² for one step
    world.Step(0.02f);
    // The force gives 100 / 2 = 50 units/s², and over 0.02 s that adds 1 to the velocity.
    EXPECT_NEAR(rb->velocity.z, 1.0f, 1e-5f);
    world.Step(0.02f);
    EXPECT_NEAR(rb->velocity.z, 1.0f, 1e-5f) << "forces last one step";
}

}  // namespace
}  // namespace engine
