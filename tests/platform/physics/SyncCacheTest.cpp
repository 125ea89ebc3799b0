#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/PhysicsSystem.h"

#include "PhysicsTestKit.h"

namespace engine {
namespace {

// The sync looks only at colliders it was told about (a moved transform, an enable, a destroy
// mark, a changed field) and each collider keeps the body it found. Through random edits of
// every kind, what the physics step holds must match a fresh look at every collider.
class SyncCacheTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { Debug::SetEcho(false); }

    float Coord(float range) { return std::uniform_int_distribution<int>(0, static_cast<int>(range * 2))(rng) * 0.5f - range * 0.5f; }
    int Pick(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    GameObject* Any() { return objects[static_cast<size_t>(Pick(objects.size()))]; }

    void Add() {
        GameObject* go = GameObject::Create("C" + std::to_string(objects.size()));
        go->transform().SetPosition({Coord(16), 0.5f + Pick(3), Coord(16)});
        if (Chance(0.6)) go->AddComponent<BoxCollider>()->size = {0.5f + Pick(4) * 0.5f, 1, 0.5f + Pick(4) * 0.5f};
        else go->AddComponent<SphereCollider>()->radius = 0.25f + Pick(4) * 0.25f;
        go->GetComponent<Collider>()->isTrigger = Chance(0.3);
        if (Chance(0.3)) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = Chance(0.5);
            if (Chance(0.5)) rb->velocity = {Coord(4), 0, Coord(4)};
        }
        if (!objects.empty() && Chance(0.4)) go->transform().SetParent(&Any()->transform());
        objects.push_back(go);
    }

    void Edit() {
        GameObject* go = Any();
        Collider* c = go->GetComponent<Collider>();
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (rb && rb->IsDestroyed()) rb = nullptr;
        switch (Pick(18)) {
            case 0: go->transform().SetPosition({Coord(16), go->transform().position().y, Coord(16)}); break;
            case 1: go->transform().SetRotation(Quaternion::Euler(0, Pick(8) * 22.5f, 0)); break;
            case 2: go->transform().SetLocalScale(Vector3::one * (0.5f + Pick(3) * 0.5f)); break;
            case 3: {
                // Under another object (a grandparent chain changes its bodies too), or to the top.
                GameObject* to = Any();
                go->transform().SetParent(Chance(0.2) || to->transform().IsChildOf(go->transform()) ? nullptr : &to->transform());
                break;
            }
            case 4:
                if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size = {0.5f + Pick(4) * 0.5f, 1, 0.5f + Pick(4) * 0.5f};
                else static_cast<SphereCollider*>(c)->radius = 0.25f + Pick(4) * 0.25f;
                break;
            case 5: c->center = {Coord(2), 0, Coord(2)}; break;
            case 6: c->isTrigger = !c->isTrigger; break;
            case 7: c->SetEnabled(!c->enabled()); break;
            case 8: go->SetActive(!go->activeSelf()); break;
            case 9:
                if (rb) rb->SetEnabled(!rb->enabled());
                else go->AddComponent<Rigidbody>()->isKinematic = true;
                break;
            case 10:
                if (rb) rb->isKinematic = !rb->isKinematic;
                break;
            case 11:
                if (rb) Object::Destroy(rb);
                CheckQuery(-1, false);
                break;
            case 12: {
                // The object and everything below it go.
                std::vector<GameObject*> gone;
                for (GameObject* o : objects)
                    if (o->transform().IsChildOf(go->transform())) gone.push_back(o);
                Object::Destroy(go);
                for (GameObject* o : gone) std::erase(objects, o);
                CheckQuery(-1, false);
                if (objects.empty()) Add();
                break;
            }
            case 13: Add(); break;
            case 14: Check(-1); break;  // a query between edits syncs too, destroyed objects not yet gone
            case 15: go->transform().Translate({Coord(1), 0, Coord(1)}, Space::World); break;
            case 16:
                if (rb) rb->MovePosition({Coord(16), go->transform().position().y, Coord(16)});
                break;
            case 17:
                if (rb) rb->angularVelocity = {0, Coord(4), 0};
                break;
        }
    }

    // A box query as a behaviour makes it: right after a destroy, before the frame ends,
    // with no sync asked for. It reads the boxes of the last sync (`fresh` false) or, after
    // a sync, the colliders as they are now, and must find every live one it overlaps.
    void CheckQuery(int step, bool fresh) {
        PhysicsSystem& sys = PhysicsSystem::Get();
        const Vector3 at{Coord(16), 1, Coord(16)}, half{3, 3, 3};
        const std::vector<Collider*> found = Physics::OverlapBox(at, half);
        // A shape whose face lies on the query's face is found or not as rounding has it (its
        // box and the exact test round differently): neither answer is wrong there.
        const WorldShape inner = WorldShape::Box(at, half - Vector3::one * 1e-3f, Quaternion::identity);
        const WorldShape outer = WorldShape::Box(at, half + Vector3::one * 1e-3f, Quaternion::identity);
        std::vector<Collider*> expected;
        for (size_t i = 0; i < sys.entryCount(); ++i) {
            const PhysicsSystem::Entry& e = sys.entry(static_cast<int>(i));
            Collider* c = e.collider;
            if (!c || c->IsDestroyed()) continue;
            const WorldShape shape = fresh ? c->worldShape() : e.shape;
            const bool contact = std::find(found.begin(), found.end(), c) != found.end() && shape::Overlaps(shape, outer);
            if (contact || shape::Overlaps(shape, inner)) expected.push_back(c);
        }
        auto names = [](const std::vector<Collider*>& list) {
            std::string out;
            for (const Collider* c : list) out += c->gameObject().name() + " ";
            return out;
        };
        ASSERT_EQ(names(found), names(expected)) << "step " << step << (fresh ? "" : ", no sync");
    }

    static Rigidbody* NearestBody(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled() && !rb->IsDestroyed())
                    return rb;
        return nullptr;
    }

    static bool SameBox(const Bounds& a, const Bounds& b) { return a.min() == b.min() && a.max() == b.max(); }
    // Bit for bit: a kept shape must be exactly what making it again gives.
    static bool SameShape(const WorldShape& a, const WorldShape& b) {
        auto same = [](const Vector3& u, const Vector3& v) { return std::memcmp(&u, &v, sizeof(Vector3)) == 0; };
        return a.kind == b.kind && a.aligned == b.aligned && a.unitAxes == b.unitAxes && same(a.center, b.center) &&
               same(a.axis[0], b.axis[0]) && same(a.axis[1], b.axis[1]) && same(a.axis[2], b.axis[2]) &&
               same(a.half, b.half) && same(a.a, b.a) && same(a.b, b.b) &&
               std::memcmp(&a.radius, &b.radius, sizeof(float)) == 0;
    }

    void Check(int step) {
        PhysicsSystem& sys = PhysicsSystem::Get();
        // Colliders below a body the step moved are brought up to date by the next sync.
        Physics::SyncTransforms();
        size_t live = 0;
        for (size_t i = 0; i < sys.entryCount(); ++i) {
            const PhysicsSystem::Entry& e = sys.entry(static_cast<int>(i));
            if (!e.collider) continue;
            const Collider& c = *e.collider;
            const std::string where = c.gameObject().name() + " at step " + std::to_string(step);
            ASSERT_TRUE(c.isActiveAndEnabled()) << where;
            ASSERT_EQ(e.inGrid, !c.IsDestroyed()) << where;
            if (c.IsDestroyed()) continue;
            ++live;
            Rigidbody* body = NearestBody(c);
            ASSERT_EQ(e.body, body) << where;
            ASSERT_EQ(c.attachedRigidbody(), body) << where;
            const auto kind = !body ? PhysicsSystem::BodyKind::None
                                    : body->isKinematic ? PhysicsSystem::BodyKind::Kinematic : PhysicsSystem::BodyKind::Dynamic;
            ASSERT_EQ(e.bodyKind, kind) << where;
            ASSERT_EQ(e.trigger, c.isTrigger) << where;
            ASSERT_TRUE(SameBox(e.aabb, c.worldShape().Aabb())) << where;
            ASSERT_TRUE(SameShape(e.shape, c.worldShape())) << where;
            std::vector<int> near, holding;
            sys.Candidates(e.aabb, near);
            ASSERT_TRUE(std::find(near.begin(), near.end(), static_cast<int>(i)) != near.end()) << where;
            // The grid files solids by whether their body is dynamic: asking for the others
            // gives what filtering every candidate gives.
            sys.Candidates(e.aabb, holding, BroadphaseGrid::Filter::kFixedSolids);
            std::erase_if(near, [&](int j) {
                const PhysicsSystem::Entry& f = sys.entry(j);
                return f.trigger || f.bodyKind == PhysicsSystem::BodyKind::Dynamic;
            });
            ASSERT_EQ(holding, near) << where;
            if (body) {
                const auto list = sys.EntriesOf(*body);
                ASSERT_TRUE(std::binary_search(list.begin(), list.end(), static_cast<int>(i))) << where;
            }
        }
        size_t enabled = 0;
        for (GameObject* go : objects)
            if (go->GetComponent<Collider>()->isActiveAndEnabled()) ++enabled;
        ASSERT_EQ(live, enabled) << "step " << step;
        // Each body lists exactly its colliders, in entry order.
        for (GameObject* go : objects) {
            Rigidbody* rb = go->GetComponent<Rigidbody>();
            if (!rb || !rb->isActiveAndEnabled() || rb->IsDestroyed()) continue;
            const auto list = sys.EntriesOf(*rb);
            ASSERT_TRUE(std::is_sorted(list.begin(), list.end())) << "step " << step;
            for (int i : list) ASSERT_EQ(sys.entry(i).body, rb) << "step " << step;
        }
        // Queries read the same entries: every collider overlapping a box is found.
        CheckQuery(step, true);
    }

    std::mt19937 rng{GetParam()};
    std::vector<GameObject*> objects;
};

TEST_P(SyncCacheTest, SyncedEntriesMatchAFreshLookThroughRandomEdits) {
    World world;
    const float gravity = Physics::gravity.y;
    Physics::gravity.y = 0;  // nothing falls: every change is an edit of this test
    for (int k = 0; k < 50; ++k) Add();
    for (int step = 0; step < 400; ++step) {
        if (Pick(25) == 0) {
            // Many leave at once: the table is compacted and renumbered.
            for (int k = 0; k < 20 && objects.size() > 10; ++k) {
                GameObject* go = Any();
                if (go->transform().childCount() > 0) continue;
                Object::Destroy(go);
                std::erase(objects, go);
            }
            CheckQuery(-1, false);
        }
        for (int k = Pick(5); k >= 0; --k) Edit();
        world.Step(Time::fixedDeltaTime);
        Check(step);
        if (HasFatalFailure()) break;
    }
    Physics::gravity.y = gravity;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SyncCacheTest, ::testing::Range(1u, 33u));

// A body asleep on a support is skipped while nothing near it changes. Through random edits
// of the supports, every body must move exactly as when each sleeper's support is checked on
// every step.
class SleepTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { PhysicsSystem::supportEveryStep = false; }

    struct Frame {
        std::vector<Vector3> positions;
        std::vector<bool> asleep;
        bool operator==(const Frame&) const = default;
    };

    std::vector<Frame> Run(bool everyStep) {
        PhysicsSystem::supportEveryStep = everyStep;
        std::mt19937 rng{GetParam()};
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        World world;
        std::vector<GameObject*> supports, bodies;
        for (int k = 0; k < 12; ++k) {
            GameObject* s = testkit::MakeBox("S" + std::to_string(k), {k * 2.0f - 12, 1.0f + pick(3) * 0.5f, 0}, {2, 1, 3});
            if (pick(3) == 0) s->AddComponent<Rigidbody>()->isKinematic = true;
            supports.push_back(s);
        }
        for (int k = 0; k < 24; ++k) {
            GameObject* b = testkit::MakeBox("B" + std::to_string(k), {k - 12.0f + 0.25f, 4.0f + pick(4), pick(3) - 1.0f}, {0.5f, 0.5f, 0.5f});
            b->AddComponent<Rigidbody>();
            bodies.push_back(b);
        }
        std::vector<Frame> frames;
        for (int step = 0; step < 300; ++step) {
            if (pick(4) == 0) {
                GameObject* s = supports[static_cast<size_t>(pick(static_cast<int>(supports.size())))];
                auto* box = s->GetComponent<BoxCollider>();
                switch (pick(8)) {
                    case 0: s->transform().Translate({0, -0.25f, 0}, Space::World); break;
                    case 1: s->transform().Translate({pick(3) - 1.0f, 0, 0}, Space::World); break;
                    case 2: box->size = {0.5f + pick(4) * 0.5f, 1, 3}; break;
                    case 3: box->isTrigger = !box->isTrigger; break;
                    case 4: box->SetEnabled(!box->enabled()); break;
                    case 5:
                        if (auto* rb = s->GetComponent<Rigidbody>()) rb->isKinematic = !rb->isKinematic;
                        break;
                    case 6: s->SetActive(!s->activeSelf()); break;
                    case 7: s->transform().SetRotation(Quaternion::Euler(0, 0, pick(3) * 10.0f)); break;
                }
            }
            if (pick(40) == 0) bodies[static_cast<size_t>(pick(static_cast<int>(bodies.size())))]->GetComponent<Rigidbody>()->AddForce({0, 50, 0});
            world.Step(Time::fixedDeltaTime);
            Frame f;
            for (GameObject* b : bodies) {
                f.positions.push_back(b->transform().position());
                f.asleep.push_back(b->GetComponent<Rigidbody>()->IsSleeping());
            }
            frames.push_back(f);
        }
        return frames;
    }
};

TEST_P(SleepTest, SleepersMoveAsWhenTheirSupportIsCheckedEveryStep) {
    const std::vector<Frame> cached = Run(false);
    const std::vector<Frame> checked = Run(true);
    ASSERT_EQ(cached.size(), checked.size());
    size_t asleep = 0;
    for (size_t i = 0; i < cached.size(); ++i) {
        ASSERT_TRUE(cached[i] == checked[i]) << "step " << i;
        asleep += static_cast<size_t>(std::count(cached[i].asleep.begin(), cached[i].asleep.end(), true));
    }
    EXPECT_GT(asleep, cached.size() * 4);  // the run does test sleepers
}

INSTANTIATE_TEST_SUITE_P(Seeds, SleepTest, ::testing::Values(1u, 2u, 3u, 4u));

// A step settles only the bodies noted since the last one (a move, a force, a change of kind,
// an enable) and keeps a list of the dynamic ones. Through random edits of every kind, every
// body must move, sleep and be filed exactly as when each step walks all of them.
class BodyListTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { PhysicsSystem::walkEveryBody = false; }

    // Placements, velocities and entries bit for bit, written out so two runs compare as text.
    static void Record(std::string& out, const std::vector<GameObject*>& objects) {
        auto bits = [&out](const void* p, size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            for (size_t i = 0; i < n; ++i) out += "0123456789abcdef"[b[i] >> 4], out += "0123456789abcdef"[b[i] & 15];
            out += ' ';
        };
        for (const GameObject* go : objects) {
            const Vector3 p = go->transform().position();
            const Quaternion q = go->transform().rotation();
            bits(&p, sizeof p);
            bits(&q, sizeof q);
            if (const Rigidbody* rb = go->GetComponent<Rigidbody>()) {
                bits(&rb->velocity, sizeof rb->velocity);
                out += rb->IsSleeping() ? "z " : "- ";
            }
            out += '\n';
        }
        const PhysicsSystem& sys = PhysicsSystem::Get();
        for (size_t i = 0; i < sys.entryCount(); ++i) {
            const PhysicsSystem::Entry& e = sys.entry(static_cast<int>(i));
            if (!e.collider) continue;
            out += e.collider->gameObject().name() + " " + std::to_string(static_cast<int>(e.bodyKind)) + " ";
            bits(&e.aabb, sizeof e.aabb);
            out += '\n';
        }
    }

    std::string Run(bool walk) {
        PhysicsSystem::walkEveryBody = walk;
        std::mt19937 rng{GetParam()};
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        World world;
        std::vector<GameObject*> objects;
        for (int k = 0; k < 8; ++k)
            objects.push_back(testkit::MakeBox("S" + std::to_string(k), {k * 3.0f - 12, 0.5f + pick(3) * 0.5f, 0}, {2.5f, 1, 3}));
        for (int k = 0; k < 24; ++k) {
            GameObject* b = testkit::MakeBox("B" + std::to_string(k), {k - 12.0f + 0.25f, 2.0f + pick(4), pick(3) - 1.0f}, {0.5f, 0.5f, 0.5f});
            b->AddComponent<Rigidbody>()->isKinematic = pick(3) == 0;
            if (k % 6 == 5) b->transform().SetParent(&objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))]->transform());
            objects.push_back(b);
        }
        std::string out;
        for (int step = 0; step < 300; ++step) {
            for (int n = pick(4); n > 0; --n) {
                GameObject* go = objects[static_cast<size_t>(8 + pick(24))];
                Rigidbody* rb = go->GetComponent<Rigidbody>();
                switch (pick(11)) {
                    case 0: rb->isKinematic = !rb->isKinematic; break;
                    case 1:  // and back before the step
                        rb->isKinematic = !rb->isKinematic;
                        rb->isKinematic = !rb->isKinematic;
                        break;
                    case 2: rb->MovePosition({pick(24) - 12.0f, 1.0f + pick(4), pick(3) - 1.0f}); break;
                    case 3: rb->MoveRotation(Quaternion::Euler(0, pick(8) * 45.0f, 0)); break;
                    case 4: rb->AddForce({pick(5) - 2.0f, 20.0f * pick(3), 0}, pick(2) ? ForceMode::Force : ForceMode::Acceleration); break;
                    case 5: rb->AddForce({0, 2.0f, 0}, ForceMode::VelocityChange); break;
                    case 6: rb->SetEnabled(!rb->enabled()); break;
                    case 7: go->SetActive(!go->activeSelf()); break;
                    case 8: rb->WakeUp(); break;
                    case 9:
                        // Away with a move or a force waiting, back later.
                        rb->SetEnabled(false);
                        rb->AddForce({0, 30, 0});
                        rb->MovePosition({pick(24) - 12.0f, 3, 0});
                        break;
                    case 10:
                        if (pick(4) == 0) {
                            Object::Destroy(rb);
                            go->AddComponent<Rigidbody>()->isKinematic = pick(2) == 0;
                        }
                        break;
                }
            }
            world.Step(Time::fixedDeltaTime);
            out += "step " + std::to_string(step) + "\n";
            Record(out, objects);
        }
        return out;
    }
};

TEST_P(BodyListTest, NotedBodiesMoveAsWhenEveryBodyIsWalked) {
    const std::string listed = Run(false);
    const std::string walked = Run(true);
    ASSERT_EQ(listed.size(), walked.size());
    // The first differing step, rather than two screens of text.
    size_t at = 0;
    while (at < listed.size() && listed[at] == walked[at]) ++at;
    if (at < listed.size()) {
        const size_t from = listed.rfind("step ", at);
        FAIL() << "runs part at " << listed.substr(from, listed.find('\n', from) - from);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BodyListTest, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace engine
