/*
 * Checks overlap queries and raycasts against scenes of a few objects whose answers can be worked
 * out by hand. The fixture gives each test its own World, made before the scene is built. Names
 * turns results into object names, so one comparison covers both which colliders were found and
 * their order. Several tests change an object and query again, to pin down when the change becomes
 * visible.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace engine {
namespace {

using namespace testkit;

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
}

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    World world;
};

TEST_F(QueryTest, OverlapBoxFiltersByLayerAndKeepsRegistrationOrder) {
    GameObject* car = MakeBox("Car", {0, 0.5f, 0}, {2, 1, 4});
    car->layer = 8;
    GameObject* sensor = MakeBox("Sensor", {0.5f, 0.5f, 0}, {1, 1, 1}, true);
    sensor->layer = 8;
    GameObject* player = MakeBall("Player", {-0.5f, 0.5f, 0}, 0.5f, true);
    player->layer = 3;
    MakeBox("Far", {20, 0.5f, 0}, {1, 1, 1})->layer = 8;

    // The query covers x -1 to 1, y 0 to 1 and z -1 to 1. Car, Sensor and Player reach into it,
    // while Far starts at x 19.5.
    const Vector3 c{0, 0.5f, 0}, half{1, 0.5f, 1};
    EXPECT_EQ(Names(Physics::OverlapBox(c, half)), (std::vector<std::string>{"Car", "Sensor", "Player"}));
    // Each mask bit stands for one layer; Sensor passes on layer 8 although it is a trigger.
    EXPECT_EQ(Names(Physics::OverlapBox(c, half, Quaternion::identity, 1 << 8)), (std::vector<std::string>{"Car", "Sensor"}));
    EXPECT_EQ(Names(Physics::OverlapBox(c, half, Quaternion::identity, 1 << 3)), (std::vector<std::string>{"Player"}));
    EXPECT_TRUE(Physics::OverlapBox(c, half, Quaternion::identity, 1 << 5).empty());

    // Disabled, deactivated and destroyed colliders drop out at once.
    sensor->GetComponent<Collider>()->SetEnabled(false);
    player->SetActive(false);
    Object::Destroy(car);
    EXPECT_TRUE(Physics::OverlapBox(c, half).empty());
}

TEST_F(QueryTest, OrientedBoxesAndSpheresUseTheirRealShape) {
    // A long thin box turned 45 degrees about y, so its length runs along (+x, -z).
    GameObject* beam = MakeBox("Beam", {0, 0, 0}, {10, 1, 0.2f});
    beam->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // The beam's bounds reach (5 + 0.1) * 0.707 = 3.6 in x and z, so they contain this point. The
    // beam's axis passes 4.24 away from it, far beyond the query's corner reach of 0.71.
    EXPECT_TRUE(Physics::OverlapBox({3, 0, 3}, {0.5f, 0.5f, 0.5f}).empty()) << "inside the bounds only";
    EXPECT_EQ(Physics::OverlapBox({3, 0, -3}, {0.5f, 0.5f, 0.5f}).size(), 1u) << "on the beam";
    EXPECT_TRUE(Physics::OverlapBox({3, 0, 3}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)).empty());
    EXPECT_EQ(Physics::OverlapSphere({2.5f, 0, -2.5f}, 0.2f).size(), 1u);

    // Scale reaches the shape: a sphere of radius 0.5 under a parent scaled by 4.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalScale({4, 4, 4});
    parent->transform().SetPosition({20, 0, 0});
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    // With false the ball keeps its local values and takes on the parent's place and scale: centre
    // x 20, radius 0.5 * 4 = 2. Its surface at x 22 lies between the nearest points of the two
    // probes, 21.85 and 22.05.
    ball->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(Physics::OverlapSphere({21.9f, 0, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({22.1f, 0, 0}, 0.05f).empty());
}

TEST_F(QueryTest, QueriesSeeMovesAfterAFrameOrASync) {
    GameObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    box->transform().SetPosition({10, 0, 0});
    // The sync alone must be enough here; the second move relies on the step alone.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    box->transform().SetPosition({0, 0, 0});
    world.Step(0.001f);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(QueryTest, ADestroyBeforeTheFrameEndsTakesOnlyItsOwnHierarchyOut) {
    // A body with a collider of its own and one on a child, a loose box beside them.
    GameObject* cart = MakeBall("Cart", {0, 0.5f, 0}, 0.5f, false);
    GameObject* load = MakeBox("Load", {1, 0.5f, 0}, {1, 1, 1});
    load->transform().SetParent(&cart->transform());
    GameObject* crate = MakeBox("Crate", {-1, 0.5f, 0}, {1, 1, 1});
    world.Step(Time::fixedDeltaTime);
    const Vector3 c{0, 0.5f, 0}, half{2, 1, 1};
    ASSERT_EQ(Names(Physics::OverlapBox(c, half)), (std::vector<std::string>{"Cart", "Load", "Crate"}));

    // Queried in the same frame, before the destroys are carried out.
    Object::Destroy(crate);
    EXPECT_EQ(Names(Physics::OverlapBox(c, half)), (std::vector<std::string>{"Cart", "Load"}));
    Object::Destroy(cart->GetComponent<Rigidbody>());
    EXPECT_EQ(Names(Physics::OverlapBox(c, half)), (std::vector<std::string>{"Cart", "Load"}));
    // The load has no body of its own and used its parent's, so once that one is marked nothing is
    // left up the chain.
    EXPECT_EQ(load->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    Object::Destroy(cart);  // the child goes with it
    EXPECT_TRUE(Physics::OverlapBox(c, half).empty());
}

TEST_F(QueryTest, RaycastFindsTheNearestShapeOrTheGround) {
    MakeBox("Box", {0, 1, 5}, {2, 2, 2});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 1, 10});
    ball->AddComponent<SphereCollider>()->radius = 1;
    ball->layer = 2;
    GameObject* pole = GameObject::Create("Pole");
    pole->transform().SetPosition({0, 1, 15});
    auto* cap = pole->AddComponent<CapsuleCollider>();
    cap->direction = 0;  // lying along x, across the ray
    cap->height = 4;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector3::back);

    // With only layer 2 asked for, the ray passes through the box to the ball's near side at 10 -
    // 1 = 9.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit, INFINITY, 1 << 2));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);

    // Starts beyond the ball, which ends at z 11. The capsule's radius stays at its default of
    // 0.5, giving 15 - 0.5 - 12 = 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 1, 12}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Pole");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit, 3.5f)) << "beyond maxDistance";
    // A ray does not report the shape it starts in, and going up it cannot meet the ground either.
    EXPECT_FALSE(Physics::Raycast({0, 1, 5}, Vector3::up, hit, 10.0f)) << "starts inside the box";

    // Beside the box, which ends at x 1, the ray falls to the ground at y 0. That counts as a hit
    // with a null collider, so a true result alone does not promise a collider.
    ASSERT_TRUE(Physics::Raycast({3, 2, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    EXPECT_EQ(hit.normal, Vector3::up);
}

}  // namespace
}  // namespace engine
