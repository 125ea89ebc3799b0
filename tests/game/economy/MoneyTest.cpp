#include "core/ObjectPool.h"
#include "economy/Ballistics.h"
#include "economy/Money.h"
#include "economy/MoneyPlaceholder.h"
#include "game/GameFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

class MoneyTest : public fixtures::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        billTemplate = GameObject::Create("Bill");
        billTemplate->SetActive(false);
        billTemplate->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        billTemplate->AddComponent<engine::Rigidbody>()->isKinematic = true;
        billTemplate->AddComponent<Money>();
        GameObject* poolObject = GameObject::Create("Pool");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<ObjectPool>();
        pool->moneyTemplate = billTemplate;
        pool->moneyPoolCount = 5;
        pool->moneyPlaceholderPoolCount = 0;
        poolObject->SetActive(true);
    }
    Money* Launch(const Vector3& from, const Vector3& to, int value) {
        GameObject* b = pool->GetMoney();
        b->transform().SetPosition(from);
        Money* m = b->GetComponent<Money>();
        m->value = value;
        m->FireAtPoint(to);
        return m;
    }
    GameObject* billTemplate = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(MoneyTest, ABillFarFromThePlayerIsCreditedAfterTwoSeconds) {
    MakePlayer(Vector3(20, 0, 0));
    Money* m = Launch(Vector3(0, 1, 0), Vector3(10, 0, 0), 4);
    world.RunSeconds(1.9f);
    EXPECT_EQ(Profile::instance().dollars, 0);
    EXPECT_TRUE(m->gameObject().activeSelf());
    world.RunSeconds(0.2f);
    EXPECT_EQ(Profile::instance().dollars, 4);
    EXPECT_FALSE(m->gameObject().activeSelf()) << "back in the pool";
    EXPECT_EQ(pool->money.size(), 5u);
}

TEST_F(MoneyTest, ABillNearThePlayerIsPulledInByTheMagnet) {
    MakePlayer(Vector3(2, 0, 0));
    Money* m = Launch(Vector3(0, 0.05f, 0), Vector3(0, 0, 0), 10);
    world.RunSeconds(0.5f);
    EXPECT_EQ(Profile::instance().dollars, 10);
    EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST_F(MoneyTest, TheDoubleIncomeFactorAppliesOnCollection) {
    MakePlayer(Vector3(0, 0, 0));
    Profile::incomeFactor = [] { return 2; };
    Launch(Vector3(0, 0.05f, 0), Vector3(0, 0, 0), 10);
    world.RunSeconds(0.5f);
    Profile::incomeFactor = nullptr;
    EXPECT_EQ(Profile::instance().dollars, 20);
}

TEST_F(MoneyTest, ThePoolGrowsOnDemandAndListsAReturnedBillOnce) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 6; ++i) out.push_back(pool->GetMoney());
    EXPECT_TRUE(pool->money.empty());
    EXPECT_TRUE(out.back()->activeSelf()) << "a sixth bill is made on demand";
    pool->AddMoney(*out.back()->GetComponent<Money>());
    pool->AddMoney(*out.back()->GetComponent<Money>());
    EXPECT_EQ(pool->money.size(), 1u);
    EXPECT_FALSE(out.back()->activeSelf());
}

TEST_F(MoneyTest, BallisticLaunchLandsOnTargetAndFallsBackWhenNoArcExists) {
    Vector3 v = BallisticVelocity(Vector3(0, 0, 0), Vector3(6, 0, 0), 60);
    // Closed-form flight: lands where x reaches 6 when y is back to 0.
    float t = 2 * v.y / engine::Physics::gravity.magnitude();
    EXPECT_NEAR(v.x * t, 6.0f, 1e-3f);
    // 60 degrees to a point 4 away and 1 higher: sqrt((4 + 1 / 1.732) * 9.81 / 0.866).
    EXPECT_NEAR(BallisticVelocity(Vector3(0, 0, 0), Vector3(4, 1, 0), 60).magnitude(), 7.20f, 0.01f);
    // Far below and close by: no arc at 60 degrees, so the level-ground arc is used.
    Vector3 w = BallisticVelocity(Vector3(0, 0, 0), Vector3(1, -50, 0), 60);
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    EXPECT_GT(w.x, 0.0f);
}

TEST_F(MoneyTest, APlaceholderGlidesToItsDestinationAndRunsItsCallbackOnce) {
    GameObject* b = GameObject::Create("Placeholder");
    b->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* ph = b->AddComponent<MoneyPlaceholder>();
    GameObject* dest = GameObject::Create("Bank");
    dest->transform().SetPosition(Vector3(0, 0, 1.5f));
    int calls = 0;
    ph->destination = &dest->transform();
    ph->callback = [&] { ++calls; };
    world.RunSeconds(0.4f);
    EXPECT_EQ(calls, 0);
    world.RunSeconds(0.3f);
    EXPECT_EQ(calls, 1) << "3 units per second covers 1.5 units in half a second";
    world.RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);

    GameObject* idle = GameObject::Create("Idle");
    idle->AddComponent<engine::Rigidbody>()->isKinematic = true;
    idle->AddComponent<MoneyPlaceholder>();
    world.RunSeconds(1.0f);
    EXPECT_EQ(idle->transform().position(), Vector3::zero) << "without a destination it stays";
}

}  // namespace
