/*
 * Plays random scenes of boxes and spheres and checks the trigger reports of the pair search.
 * Ledger components turn enter and exit calls into one shared set of who has heard about whom, and
 * after each step that set must equal the pairs BruteForce finds by testing all live colliders. A
 * second test plays the same scene twice, once with the search switched to all pairs, and compares
 * the order of the reports. Both rest on the seeded generator: the same seed must lead to the same
 * edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/physics/PhysicsSystem.h"

#include "PhysicsTestKit.h"

namespace engine {
namespace {

using Side = std::pair<const Collider*, const Collider*>;  // who heard, about whom

// Keeps what each collider has heard: entered and not yet left; and, when asked, every
// report in the order it came.
struct Ledger : Behaviour {
    // Points to the fixture's set, which the ledgers share; it must be assigned before a step can
    // deliver a report.
    std::set<Side>* heard = nullptr;
    std::vector<std::string>* log = nullptr;
    const Collider* self() const { return gameObject().GetComponent<Collider>(); }
    void OnTriggerEnter(Collider& other) override {
        // The insert fails if the pair is already there, so a second enter without an exit between
        // them is caught here.
        EXPECT_TRUE(heard->insert({self(), &other}).second);
        if (log) log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        // Exactly one entry must go; an exit that no enter came before erases none and fails.
        EXPECT_EQ(heard->erase({self(), &other}), 1u);
        if (log) log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

// The pair search keeps last step's pairs, lists changed colliders and walks the grid in
// two ways; through random edits its reports must always match every pair tested anew.
class PairSearchTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    // Both switches are static and outlive the test, so they go back to the values other tests
    // expect.
    void TearDown() override {
        Physics::triggersNeedRigidbody = true;
        PhysicsSystem::searchAllPairs = false;
    }

    float Coord(float range) {
        // Half-unit steps: many boxes meet face to face and on cell edges.
        return std::uniform_int_distribution<int>(0, static_cast<int>(range * 2))(rng) * 0.5f - range * 0.5f;
    }
    // The upper bound is inclusive, hence the minus one; n must be at least 1.
    int Pick(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    void Add() {
        const std::string name = "C" + std::to_string(made++);
        GameObject* go = nullptr;
        const int shape = Pick(10);
        if (shape < 6) {
            Vector3 size{0.5f + Pick(6) * 0.5f, 1.0f, 0.5f + Pick(6) * 0.5f};
            if (shape == 5) size = {40, 2, 40};  // covers more cells than the grid files a box in
            go = testkit::MakeBox(name, {Coord(24), 0.5f, Coord(24)}, size, Chance(0.4));
        } else {
            go = GameObject::Create(name);
            // One sphere in five hangs at y = 6, sharing ground with the boxes below but out of
            // their reach unless a wide one is tilted.
            go->transform().SetPosition({Coord(24), Chance(0.2) ? 6.0f : 0.5f, Coord(24)});
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = 0.25f + Pick(4) * 0.25f;
            s->isTrigger = Chance(0.4);
        }
        if (Chance(0.5)) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = Chance(0.8);
        } else if (Chance(0.3) && !carriers.empty()) {
            // As a child of a carrier the collider belongs to the carrier's body, so two of them
            // on one carrier must not report each other.
            go->transform().SetParent(&carriers[static_cast<size_t>(Pick(carriers.size()))]->transform());
        }
        if (Chance(0.1)) go->transform().SetPosition({1e5f + Coord(8), 0.5f, Coord(8)});  // far off, sharing buckets
        auto* ledger = go->AddComponent<Ledger>();
        ledger->heard = &heard;
        ledger->log = log;
        objects.push_back(go);
    }

    void Forget(GameObject* go) {
        const Collider* c = go->GetComponent<Collider>();
        // Drops what this collider has heard, but not what others heard about it: they stay active
        // and still have to receive their exits.
        std::erase_if(heard, [c](const Side& s) { return s.first == c; });
    }

    void Edit() {
        if (objects.empty()) return Add();
        GameObject* go = objects[static_cast<size_t>(Pick(objects.size()))];
        Collider* c = go->GetComponent<Collider>();
        switch (Pick(12)) {
            case 0: case 1: case 2: go->transform().SetPosition({Coord(24), go->transform().position().y, Coord(24)}); break;
            case 3: go->transform().Translate({Coord(1), 0, Coord(1)}, Space::World); break;
            case 4: go->transform().SetRotation(Quaternion::Euler(0, static_cast<float>(Pick(8)) * 22.5f, Pick(4) == 0 ? 30.0f : 0.0f)); break;
            case 5:
                if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size = {0.5f + Pick(6) * 0.5f, 1, 0.5f + Pick(6) * 0.5f};
                else c->center = {Coord(2), 0, 0};
                break;
            case 6: c->isTrigger = !c->isTrigger; break;
            // Nothing is forgotten here: a disabled collider's object stays active, so both sides
            // must hear the exit, or the sets differ.
            case 7: c->SetEnabled(!c->enabled()); break;
            case 8:
                if (go->activeSelf()) Forget(go);  // an inactive object hears nothing
                go->SetActive(!go->activeSelf());
                break;
            case 9:
                // The collider is looked up through the object, so this has to come before the
                // destruction.
                Forget(go);
                Object::Destroy(go);
                std::erase(objects, go);
                break;
            case 10: Add(); break;
            case 11:
                if (auto* rb = go->GetComponent<Rigidbody>()) rb->SetEnabled(!rb->enabled());
                else if (!carriers.empty()) carriers[static_cast<size_t>(Pick(carriers.size()))]->transform().Translate({Coord(2), 0, Coord(2)});
                break;
        }
    }

    std::set<Side> BruteForce() const {
        // Each overlap is entered from both sides, as both colliders are told about it.
        std::set<Side> out;
        std::vector<Collider*> live;
        for (GameObject* go : objects)
            if (Collider* c = go->GetComponent<Collider>(); c->isActiveAndEnabled()) live.push_back(c);
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                Collider* a = live[i];
                Collider* b = live[j];
                Rigidbody* ra = a->attachedRigidbody();
                Rigidbody* rb = b->attachedRigidbody();
                if (!a->isTrigger && !b->isTrigger) continue;
                if (Physics::triggersNeedRigidbody && !ra && !rb) continue;
                if (ra && ra == rb) continue;
                if (!shape::Overlaps(a->worldShape(), b->worldShape())) continue;
                out.insert({a, b});
                out.insert({b, a});
            }
        return out;
    }

    std::mt19937 rng{GetParam()};
    std::vector<GameObject*> objects;
    // Carriers are kept apart from the edited objects, so no edit destroys one and these pointers
    // hold for the whole of Play.
    std::vector<GameObject*> carriers;
    std::set<Side> heard;

    // Random edits and steps; after each step the reports heard must match every pair tested
    // anew.
    void Play() {
        // A local world gives each call of Play an empty scene of its own; object pointers kept in
        // the fixture are of no use once it returns.
        World world;
        for (int k = 0; k < 3; ++k) {
            GameObject* carrier = GameObject::Create("Carrier");
            carrier->transform().SetPosition({Coord(24), 0, Coord(24)});
            carrier->AddComponent<Rigidbody>()->isKinematic = true;
            carriers.push_back(carrier);
        }
        for (int k = 0; k < 60; ++k) Add();
        for (int step = 0; step < 400; ++step) {
            const int pick = Pick(20);
            if (pick == 0) {
                // Everything moves: the whole grid is walked.
                for (GameObject* go : objects) go->transform().Translate({Coord(1), 0, Coord(1)}, Space::World);
            } else if (pick == 1) {
                // Many leave at once: the table is compacted and renumbered.
                for (int k = 0; k < 25 && objects.size() > 10; ++k) {
                    GameObject* go = objects[static_cast<size_t>(Pick(objects.size()))];
                    Forget(go);
                    Object::Destroy(go);
                    std::erase(objects, go);
                }
            } else if (pick == 2) {
                while (objects.size() < 60) Add();
            } else if (pick == 3 && Chance(0.2)) {
                // Changes which pairs count although no collider has changed, so pairs kept from
                // the last step cannot be carried over unexamined.
                Physics::triggersNeedRigidbody = !Physics::triggersNeedRigidbody;
            } else {
                // Counting down to 0 from a draw of 0 to 3 makes one to four edits.
                for (int k = Pick(4); k >= 0; --k) Edit();
            }
            // The marker ties reports to their step, so one that comes a step late shows up in the
            // comparison of logs.
            if (log) log->push_back("step " + std::to_string(step));
            world.Step(Time::fixedDeltaTime);
            ASSERT_EQ(heard, BruteForce()) << "step " << step;
        }
    }

    int made = 0;
    std::vector<std::string>* log = nullptr;
};

TEST_P(PairSearchTest, ReportsMatchABruteForceSearchThroughRandomEdits) { Play(); }

// The search around changes keeps the pairs of unchanged colliders and edits the set in
// place; its reports must come in the very order a search of every pair makes them.
TEST_P(PairSearchTest, ReportsComeInTheOrderOfAWholeSearch) {
    std::vector<std::string> kept, whole;
    log = &kept;
    Play();
    // Reseeding repeats the same draws, provided everything they act on starts afresh too: the
    // lists still hold objects of the first world, and the name counter must restart because the
    // logs identify colliders by name.
    rng.seed(GetParam());
    objects.clear();
    carriers.clear();
    heard.clear();
    made = 0;
    // The first run may have ended with this switch flipped.
    Physics::triggersNeedRigidbody = true;
    log = &whole;
    PhysicsSystem::searchAllPairs = true;
    Play();
    // Equal lengths are required first, since the loop indexes both logs by the length of one.
    ASSERT_EQ(kept.size(), whole.size());
    for (size_t k = 0; k < kept.size(); ++k) ASSERT_EQ(kept[k], whole[k]) << "report " << k;
}

// Both tests run once for each of the four seeds, and the seed is the sole source of variation
// between the runs.
INSTANTIATE_TEST_SUITE_P(Seeds, PairSearchTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace engine
