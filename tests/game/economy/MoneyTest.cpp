/*
 * Follows money from launch to credit: bills taken from the pool, thrown on an arc, collected by
 * magnet or timeout, and handed back for reuse. It also covers placeholder bills that glide to a
 * destination and run a callback, and piles that pay once and remember it under a save key. The
 * first fixture builds a small pool of five bills, the second builds piles registered in the
 * level's database. Results are read from the shared profile's dollars after the world has run for
 * a set time.
 */
#include <algorithm>
#include <deque>
#include <random>

#include "core/ObjectPool.h"
#include "core/SoundManager.h"
#include "economy/Ballistics.h"
#include "economy/Money.h"
#include "economy/MoneyPile.h"
#include "economy/MoneyPlaceholder.h"
#include "persistence/LevelEntityDatabase.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"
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
        // Inactive, so the template itself takes no part in the world as a bill lying about.
        billTemplate->SetActive(false);
        billTemplate->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        billTemplate->AddComponent<engine::Rigidbody>()->isKinematic = true;
        billTemplate->AddComponent<Money>();
        GameObject* poolObject = GameObject::Create("Pool");
        // Kept inactive until the template and counts are set, because the pool fills itself from
        // them when it is activated below.
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<ObjectPool>();
        pool->moneyTemplate = billTemplate;
        pool->moneyPoolCount = 5;
        // No placeholders in stock, so a placeholder found in the pool later must have been
        // returned during the test.
        pool->moneyPlaceholderPoolCount = 0;
        poolObject->SetActive(true);
    }
    // Takes a bill from the pool and throws it. The position has to be set before FireAtPoint, as
    // the arc starts where the bill stands. Collection puts the bill back, so the returned pointer
    // stays usable for checking its state.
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
    // The bill comes down around x = 10, still ten units from the player and out of the magnet's
    // reach, which leaves the two-second limit to collect it.
    MakePlayer(Vector3(20, 0, 0));
    Money* m = Launch(Vector3(0, 1, 0), Vector3(10, 0, 0), 4);
    // The two runs end at 1.9 and 2.1 seconds, one on either side of the limit.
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
    // Well short of the two-second limit, so the credit can only come from the magnet.
    world.RunSeconds(0.5f);
    EXPECT_EQ(Profile::instance().dollars, 10);
    EXPECT_FALSE(m->gameObject().activeSelf());
}

TEST_F(MoneyTest, TheDoubleIncomeFactorAppliesOnCollection) {
    MakePlayer(Vector3(0, 0, 0));
    // A static hook shared by all tests. It must stay set until the bill is collected, since that
    // is when it is read, and be cleared afterwards or later tests would see doubled income.
    Profile::incomeFactor = [] { return 2; };
    Launch(Vector3(0, 0.05f, 0), Vector3(0, 0, 0), 10);
    world.RunSeconds(0.5f);
    Profile::incomeFactor = nullptr;
    EXPECT_EQ(Profile::instance().dollars, 20);
}

TEST_F(MoneyTest, ThePoolGrowsOnDemandAndListsAReturnedBillOnce) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 6; ++i) out.push_back(pool->GetMoney());
    // The sixth bill was made for its taker and is not listed until it is returned.
    EXPECT_TRUE(pool->money.empty());
    EXPECT_TRUE(out.back()->activeSelf()) << "a sixth bill is made on demand";
    pool->AddMoney(*out.back()->GetComponent<Money>());
    // A second return of the same bill must be ignored; listed twice, it would be handed to two
    // takers at once.
    pool->AddMoney(*out.back()->GetComponent<Money>());
    EXPECT_EQ(pool->money.size(), 1u);
    EXPECT_FALSE(out.back()->activeSelf());
}

// The pool remembers which bills it holds instead of searching its list; through random
// takes, returns (some twice) and destroyed bills it must hand out what a plain first-in,
// first-out list with a search would.
TEST_F(MoneyTest, ThePoolHandsOutBillsInTheOrderOfAPlainSearchedList) {
    // The fixed seed makes the sequence of operations repeatable, so a failing step number can be
    // reproduced.
    std::mt19937 rng(7);
    // The model starts from the pool's own order. Its references turn null when a bill is
    // destroyed, which is how dead entries are recognised below.
    std::deque<engine::Ref<GameObject>> model(pool->money.begin(), pool->money.end());
    std::vector<engine::Ref<GameObject>> out;  // may hold a bill twice, or one since destroyed
    for (int step = 0; step < 400 && !HasFailure(); ++step) {
        // Of the six values, 0 and 1 take a bill, 2 and 3 return one and forget it, 4 returns one
        // but keeps it in the list, and 5 destroys one.
        const int kind = std::uniform_int_distribution<int>(0, 5)(rng);
        if (kind <= 1) {
            // Destroyed bills may still be listed, and a take must skip them, so the model drops
            // them before looking at its front.
            std::erase_if(model, [](const engine::Ref<GameObject>& r) { return !r; });
            GameObject* expected = model.empty() ? nullptr : model.front().get();
            if (!model.empty()) model.pop_front();
            GameObject* b = pool->GetMoney();
            // With an empty model the pool has to make a new bill, whose identity cannot be
            // predicted; it is just recorded.
            if (expected) EXPECT_EQ(b, expected) << "step " << step;
            out.push_back(b);
        } else if (!out.empty()) {
            const size_t i = std::uniform_int_distribution<size_t>(0, out.size() - 1)(rng);
            GameObject* b = out[i].get();
            // Happens when a bill is held twice: returned with kind 4, taken again, then destroyed
            // through one of its two entries. The other entry is now null and is dropped.
            if (!b) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (kind == 5) {
                engine::Object::Destroy(b);
                // Carried out now rather than at the end of a frame, so the references in the
                // model and the list are null before the next step.
                world.FlushDestroys();
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            pool->AddMoney(*b->GetComponent<Money>());
            // The plain search that the pool has to match: a bill already listed keeps its place
            // and is not added again.
            if (std::none_of(model.begin(), model.end(), [b](const engine::Ref<GameObject>& r) { return r.get() == b; }))
                model.emplace_back(b);
            if (kind != 4) out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));  // 4: returned again later
        }
    }
}

TEST_F(MoneyTest, BallisticLaunchLandsOnTargetAndFallsBackWhenNoArcExists) {
    Vector3 v = BallisticVelocity(Vector3(0, 0, 0), Vector3(6, 0, 0), 60);
    // Closed-form flight: lands where x reaches 6 when y is back to 0.
    float t = 2 * v.y / engine::Physics::gravity.magnitude();
    // On level ground the flight lasts 2 * v.y / g. For 6 units at 60 degrees the speed is about
    // 8.24, so v.x is 4.12, v.y is 7.14 and t is 1.46, which gives 6.
    EXPECT_NEAR(v.x * t, 6.0f, 1e-3f);
    // 60 degrees to a point 4 away and 1 higher: sqrt((4 + 1 / 1.732) * 9.81 / 0.866).
    EXPECT_NEAR(BallisticVelocity(Vector3(0, 0, 0), Vector3(4, 1, 0), 60).magnitude(), 7.20f, 0.01f);
    // Far below and close by: no arc at 60 degrees, so the level-ground arc is used.
    Vector3 w = BallisticVelocity(Vector3(0, 0, 0), Vector3(1, -50, 0), 60);
    // By the formula above, 1 - 50 / 1.732 is about -27.9, whose square root is not a number. The
    // result must still be finite and head towards the target.
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    EXPECT_GT(w.x, 0.0f);
}

TEST_F(MoneyTest, APlaceholderGlidesToItsDestinationAndRunsItsCallbackOnce) {
    GameObject* b = GameObject::Create("Placeholder");
    // Kinematic, so gravity does not add to the glide; the idle one below must not fall for the
    // same reason.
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
    // Another second after arrival, in which the callback must not run again.
    world.RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);

    GameObject* idle = GameObject::Create("Idle");
    idle->AddComponent<engine::Rigidbody>()->isKinematic = true;
    idle->AddComponent<MoneyPlaceholder>();
    world.RunSeconds(1.0f);
    EXPECT_EQ(idle->transform().position(), Vector3::zero) << "without a destination it stays";
}

TEST_F(MoneyTest, TenBillsCollectedInOneStepSoundOnce) {
    engine::GameObject* go = GameObject::Create("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    auto* fx = go->AddComponent<engine::AudioSource>();
    // Otherwise the source could start a voice of its own and spoil the count at the end.
    fx->playOnAwake = false;
    sound->effectsAudioSource = fx;
    sound->moneyPickupRegularSound = engine::AudioLibrary::Find("coin");
    MakePlayer(Vector3(20, 0, 0));
    // Launched together from one spot, the ten bills reach their time limit in the same step,
    // which is the case the single sound is about.
    for (int i = 0; i < 10; ++i) Launch(Vector3(0, 1, 0), Vector3(10, 0, 0), 3);
    world.RunSeconds(2.1f);
    EXPECT_EQ(Profile::instance().dollars, 30) << "all ten collected at the two-second mark";
    EXPECT_EQ(engine::AudioMixer::current().voices().size(), 1u);
}

TEST_F(MoneyTest, APlaceholderAtHeightMinusOneGoesBackToThePoolWithoutItsCallback) {
    GameObject* dest = GameObject::Create("Bank");
    dest->transform().SetPosition(Vector3(0, 5, 0));
    // The limit itself counts as too low: at -0.99 the bill still arrives and runs its callback,
    // at -1 it does not.
    for (float y : {-0.99f, -1.0f}) {
        GameObject* b = GameObject::Create("Placeholder");
        b->transform().SetPosition(Vector3(0, y, 0));
        b->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* ph = b->AddComponent<MoneyPlaceholder>();
        ph->destination = &dest->transform();
        ph->destinationThreshhold = 100.0f;  // would arrive at once if it still flew
        bool called = false;
        ph->callback = [&] { called = true; };
        world.Step(0.02f);
        EXPECT_EQ(called, y > -1.0f) << y;
        // Both heights end in the pool, even though these bills were created outside it; just the
        // callback tells them apart.
        EXPECT_TRUE(std::any_of(pool->moneyPlaceholders.begin(), pool->moneyPlaceholders.end(),
                                [&](const engine::Ref<GameObject>& r) { return r.get() == b; }))
            << y;
    }
}

// Builds money piles whose taken state is saved by key, so that a second pile under the same key
// stands for the level being loaded again.
class MoneyPileTest : public fixtures::GameFixture {
protected:
    // A pile with its pickup trigger, saved under `key` (the database is made once).
    MoneyPile* MakePile(int amount, const std::string& key) {
        if (!level->database) level->database = GameObject::Create("Db")->AddComponent<LevelEntityDatabase>();
        GameObject* go = GameObject::Create("Pile");
        // Inactive until the collider, content, amount and database entry are in place, so the
        // pile finds all of them when it starts.
        go->SetActive(false);
        go->transform().SetPosition(Vector3(5, 0, 0));
        auto* pile = go->AddComponent<MoneyPile>();
        pile->collider = go->AddComponent<engine::BoxCollider>();
        pile->collider->isTrigger = true;
        pile->content = GameObject::Create("Stack");
        pile->content->transform().SetParent(&go->transform(), false);
        pile->amount = amount;
        level->database->entities.push_back({go, key});
        go->SetActive(true);
        return pile;
    }
};

TEST_F(MoneyPileTest, APileCreditsItsAmountOnceAndStaysTakenAfterAReload) {
    // The empty pile matters because its dollars look the same taken or not; it must be marked as
    // taken all the same.
    for (int amount : {250, 0}) {
        Profile::instance().dollars = 0;
        // A key for each amount, or the second round would begin with a pile already taken.
        const std::string key = "L1.Pile" + std::to_string(amount);
        MakePile(amount, key);
        Player* player = MakePlayer(Vector3(0, 0, 0));
        // One step with the player five units away, so that the move onto the pile is an entry
        // into its trigger.
        world.Step(0.02f);
        player->transform().SetPosition(Vector3(5, 0, 0));
        world.RunSeconds(0.1f);
        EXPECT_EQ(Profile::instance().dollars, amount);

        // The level again: the same save key, now marked taken.
        MoneyPile* again = MakePile(amount, key);
        // The player still stands at the pile's position, so a pile that failed to restore its
        // state would pay a second time here.
        world.RunSeconds(0.1f);
        EXPECT_TRUE(again->isPickedUp) << amount;
        EXPECT_FALSE(again->content->activeSelf()) << amount;
        EXPECT_FALSE(again->collider->enabled()) << amount;
        EXPECT_EQ(Profile::instance().dollars, amount) << "an inert pile pays nothing";
        // The next round reuses the position; both objects have to be gone before it begins.
        engine::Object::Destroy(&again->gameObject());
        engine::Object::Destroy(&player->gameObject());
        world.Step(0.02f);
    }
}

}  // namespace
