/*
 * Moves a capsule character through Physics::MoveCharacter and checks what stops it, what it
 * slides along and what it passes through. The world is never stepped: each call moves the player
 * at once and returns the movement really made. Expected stops are the obstacle's face less the
 * capsule radius of 0.5.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace engine {
namespace {

using namespace testkit;

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        player = GameObject::Create("Player");
        player->transform().SetPosition({0, 0, 0});
        player->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* body = GameObject::Create("Body");
        // The collider sits on a child, while at() reads the parent, so the tests also show that a
        // move carries the whole player and not just the capsule's object.
        body->transform().SetParent(&player->transform(), false);
        self = body->AddComponent<CapsuleCollider>();
        self->radius = 0.5f;
        self->height = 2;
        // With a height of 2 and its centre at y = 1 the capsule stands on y = 0.
        self->center = {0, 1, 0};
    }
    Vector3 at() const { return player->transform().position(); }

    World world;
    GameObject* player = nullptr;
    CapsuleCollider* self = nullptr;
};

TEST_F(CharacterTest, SlidesAlongAWall) {
    MakeBox("Wall", {2, 1, 0}, {1, 2, 20});  // face at x = 1.5
    for (int i = 0; i < 50; ++i) Physics::MoveCharacter(*self, Vector3(1, 0, 1).normalized() * 0.09f);
    EXPECT_NEAR(at().x, 1.0f, 1e-3f) << "held at the face";
    EXPECT_NEAR(at().z, 50 * 0.09f * 0.70710678f, 1e-3f) << "tangential part is kept";
    EXPECT_EQ(at().y, 0.0f);
}

TEST_F(CharacterTest, StopsAtAnInsideCornerAndIgnoresTriggersFloorsAndItsOwnBody) {
    MakeBox("WallX", {2, 1, 0}, {1, 2, 20});
    MakeBox("WallZ", {0, 1, 2}, {20, 2, 1});
    MakeBox("Pad", {0.5f, 1, 0.5f}, {1, 2, 1}, true);
    // The floor's top is at -0.05 + 0.1 = 0.05, slightly above the capsule's foot, so the two
    // overlap from the start and must still not block.
    MakeBox("Floor", {0, -0.05f, 0}, {40, 0.2f, 40});
    GameObject* bag = MakeBox("Bag", {0, 1, 0}, {0.3f, 0.3f, 0.3f});
    bag->transform().SetParent(&player->transform(), true);
    for (int i = 0; i < 40; ++i) Physics::MoveCharacter(*self, {0.1f, 0, 0.1f});
    EXPECT_NEAR(at().x, 1.0f, 1e-3f);
    EXPECT_NEAR(at().z, 1.0f, 1e-3f);
}

TEST_F(CharacterTest, LayerMaskChoosesBlockersAndFastMovesDoNotTunnel) {
    GameObject* thin = MakeBox("Thin", {2, 1, 0}, {0.1f, 2, 4});
    thin->layer = 6;
    // The mask holds every layer except 6, the one the obstacle is on.
    Vector3 moved = Physics::MoveCharacter(*self, {5, 0, 0}, ~(1 << 6));
    EXPECT_EQ(moved, Vector3(5, 0, 0)) << "its layer is not in the mask";
    player->transform().SetPosition({0, 0, 0});
    moved = Physics::MoveCharacter(*self, {5, 0, 0});
    // The near face is at 2 - 0.05 = 1.95, less the radius 1.45. The requested 5 units would jump
    // clean over a wall 0.1 thick if only the end position were tested.
    EXPECT_NEAR(moved.x, 1.45f, 1e-3f);
}

TEST_F(CharacterTest, KinematicVehiclesBlockDynamicBillsDoNot) {
    GameObject* car = MakeBox("Car", {2, 1, 0}, {1, 2, 2});
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* bill = MakeBox("Bill", {0, 1, -3}, {1, 2, 1});
    bill->AddComponent<Rigidbody>()->useGravity = false;
    EXPECT_NEAR(Physics::MoveCharacter(*self, {2, 0, 0}).x, 1.0f, 1e-3f);
    player->transform().SetPosition({0, 0, -5});
    // The target z = -3 is the very middle of the dynamic body, so the full movement shows that it
    // did not block.
    EXPECT_EQ(Physics::MoveCharacter(*self, {0, 0, 2}), Vector3(0, 0, 2));
}

}  // namespace
}  // namespace engine
