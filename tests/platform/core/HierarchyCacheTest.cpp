// World values and type lookups are cached; these compare them, after every step of a random
// mix of hierarchy edits, with what a plain walk of the hierarchy gives.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

struct Marker : Behaviour {};
struct Special : Marker {};
struct Other : Behaviour {};

// What the lookups answered before they were cached: a walk over every object.
template <class T>
std::vector<T*> Walk(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : world.AllObjects(includeInactive))
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    return out;
}

// The world position, rotation and scale derived from scratch through the parent chain.
Vector3 ChainPoint(const Transform& t, Vector3 p) {
    p = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
    return t.parent() ? ChainPoint(*t.parent(), p) : p;
}
Vector3 ChainInversePoint(const Transform& t, Vector3 world) {
    const Vector3 p = t.parent() ? ChainInversePoint(*t.parent(), world) : world;
    const Vector3 v = Quaternion::Inverse(t.localRotation()) * (p - t.localPosition()), s = t.localScale();
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
Quaternion ChainRotation(const Transform& t) {
    return t.parent() ? ChainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vector3 ChainScale(const Transform& t) {
    return t.parent() ? Vector3::Scale(ChainScale(*t.parent()), t.localScale()) : t.localScale();
}
Matrix4x4 ChainMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}

bool Exactly(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Exactly(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Exactly(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

class HierarchyCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }

    GameObject* Pick() {
        std::vector<GameObject*> all = world.AllObjects(true);
        if (all.empty()) return nullptr;
        return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
    }
    float Any(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    // One random edit of the kinds the game makes.
    // Kinds past 11 destroy without flushing, or destroy one component.
    void Edit(int kinds = 11) {
        GameObject* go = Pick();
        const int kind = std::uniform_int_distribution<int>(0, kinds)(rng);
        if (!go || kind == 0) {
            GameObject* made = GameObject::Create("made");
            if (Any(0, 1) < 0.5f) made->AddComponent<Marker>();
            return;
        }
        switch (kind) {
            case 1: go->transform().SetLocalPosition({Any(-5, 5), Any(-5, 5), Any(-5, 5)}); break;
            case 2: {
                const Quaternion q = Quaternion::Euler(Any(0, 360), Any(0, 360), Any(0, 360));
                if (Any(0, 1) < 0.5f) {
                    go->transform().SetLocalRotation(q);
                    break;
                }
                const Transform* up = go->transform().parent();
                const Quaternion local = up ? Quaternion::Inverse(ChainRotation(*up)) * q : q;
                go->transform().SetRotation(q);
                EXPECT_TRUE(SameBits(go->transform().localRotation(), local));
                break;
            }
            case 3: go->transform().SetLocalScale({Any(0.5f, 2), Any(0.5f, 2), Any(0.5f, 2)}); break;
            case 4: {
                // Now and then the spot it is at already, as scripts do every frame.
                const Vector3 world = Any(0, 1) < 0.3f ? go->transform().position() : Vector3{Any(-5, 5), 0, Any(-5, 5)};
                const Transform* up = go->transform().parent();
                const Vector3 local = up ? ChainInversePoint(*up, world) : world;
                go->transform().SetPosition(world);
                EXPECT_TRUE(SameBits(go->transform().localPosition(), local));
                break;
            }
            case 5:
                if (GameObject* parent = Pick(); parent != go) go->transform().SetParent(parent ? &parent->transform() : nullptr, Any(0, 1) < 0.5f);
                break;
            case 6: go->transform().SetParent(nullptr); break;
            case 7: go->transform().SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(rng)); break;
            case 8: go->SetActive(!go->activeSelf()); break;
            case 9: go->AddComponent<Special>(); break;
            case 10: go->AddComponent<Other>(); break;
            case 11: Object::Destroy(go); world.FlushDestroys(); break;
            case 12: Object::Destroy(go); break;
            case 13:
                if (Marker* m = go->GetComponent<Marker>()) Object::Destroy(m);
                break;
            case 14: world.FlushDestroys(); break;
        }
    }

    void ExpectSame(int step) {
        for (bool inactive : {false, true}) {
            EXPECT_EQ(world.FindObjectsOfType<Marker>(inactive), Walk<Marker>(world, inactive)) << "step " << step;
            // Stale numbering again, so that short lists are ordered by walking up as well.
            ++World::hierarchyChanges;
            EXPECT_EQ(world.FindObjectsOfType<Special>(inactive), Walk<Special>(world, inactive)) << "step " << step;
            std::vector<Other*> others = Walk<Other>(world, inactive);
            EXPECT_EQ(world.FindObjectOfType<Other>(inactive), others.empty() ? nullptr : others.front()) << "step " << step;
        }
        for (GameObject* go : world.AllObjects(true)) {
            const Transform& t = go->transform();
            const Vector3 position = t.parent() ? ChainPoint(*t.parent(), t.localPosition()) : t.localPosition();
            EXPECT_TRUE(Exactly(t.position(), position)) << "step " << step;
            EXPECT_TRUE(Exactly(t.rotation(), ChainRotation(t))) << "step " << step;
            EXPECT_TRUE(Exactly(t.lossyScale(), ChainScale(t))) << "step " << step;
            EXPECT_TRUE(Exactly(t.localToWorldMatrix(), ChainMatrix(t))) << "step " << step;
            // The kept last answer, asked again, after another point and (ending on the point
            // the next look starts with) after the next edit, to the bit.
            for (Vector3 v : {Vector3{0.5f, -1, 2}, Vector3{0.5f, -1, 2}, Vector3{-0.0f, 0, 0}, Vector3{0, 0, 0}, Vector3{0.5f, -1, 2}}) {
                EXPECT_TRUE(SameBits(t.TransformPoint(v), ChainPoint(t, v))) << "step " << step;
                EXPECT_TRUE(SameBits(t.InverseTransformPoint(v), ChainInversePoint(t, v))) << "step " << step;
            }
            EXPECT_TRUE(SameBits(t.InverseTransformDirection({0, 0, 1}), Quaternion::Inverse(ChainRotation(t)) * Vector3{0, 0, 1}))
                << "step " << step;
        }
    }

    World world;
    std::mt19937 rng{12345};
};

TEST_F(HierarchyCacheTest, CachedAnswersMatchAWalkThroughRandomEdits) {
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("seed");
        go->AddComponent<Marker>();
    }
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::map<GameObject*, Placement> seen;
    for (int step = 0; step < 600; ++step) {
        seen.clear();
        for (GameObject* go : world.AllObjects(true)) {
            const Transform& t = go->transform();
            t.MarkSeen();
            seen[go] = {t.position(), t.rotation(), t.lossyScale()};
        }
        Edit();
        // Whatever a change keeps cached here, the watcher must still hear of a move or a turn.
        for (GameObject* go : world.AllObjects(true)) {
            auto it = seen.find(go);
            if (it == seen.end()) continue;
            const Transform& t = go->transform();
            const Placement& was = it->second;
            if (!SameBits(t.position(), was.position) || !SameBits(t.rotation(), was.rotation) || !SameBits(t.lossyScale(), was.scale))
                EXPECT_TRUE(t.ChangedSinceSeen()) << "step " << step;
        }
        // Reading between edits fills the caches, which the next edit must then drop.
        ExpectSame(step);
        if (HasFailure()) break;
    }
}

// Where nothing draws, a world matrix gets a block of the engine's lists when first asked
// for and hands it back with its transform, so the next transform may get one that still
// holds an old matrix. Every answer must be the chain's all the same.
TEST_F(HierarchyCacheTest, MatricesMadeWhenFirstAskedMatchAWalkThroughRandomEdits) {
    Transform::matrixOnDemand = true;
    for (int i = 0; i < 12; ++i) GameObject::Create("seed")->AddComponent<Marker>();
    for (int step = 0; step < 600 && !HasFailure(); ++step) {
        Edit(14);
        // Only some are asked, so that some transforms never take a block.
        if (step % 3 == 0) ExpectSame(step);
    }
    Transform::matrixOnDemand = false;
}

// Type queries keep their last answer until something they could see changes; asked twice
// after each edit with nothing bumped by hand, the kept answer is what is compared.
TEST_F(HierarchyCacheTest, KeptQueryAnswersMatchAWalkThroughRandomEdits) {
    for (int i = 0; i < 12; ++i) GameObject::Create("seed")->AddComponent<Special>();
    for (int step = 0; step < 800; ++step) {
        Edit(14);
        for (int ask = 0; ask < 2; ++ask)
            for (bool inactive : {false, true}) {
                EXPECT_EQ(world.FindObjectsOfType<Marker>(inactive), Walk<Marker>(world, inactive)) << "step " << step;
                std::vector<Special*> specials = Walk<Special>(world, inactive);
                EXPECT_EQ(world.FindObjectOfType<Special>(inactive), specials.empty() ? nullptr : specials.front())
                    << "step " << step;
                EXPECT_EQ(world.FindObjectsOfType<Other>(inactive), Walk<Other>(world, inactive)) << "step " << step;
            }
        if (HasFailure()) break;
    }
}

// A list of what lies below an object may be kept while its subtreeStamp stays the same.
TEST_F(HierarchyCacheTest, AnUnchangedSubtreeStampMeansTheSameComponentsBelow) {
    for (int i = 0; i < 12; ++i) GameObject::Create("seed")->AddComponent<Marker>();
    struct Kept {
        uint64_t stamp;
        std::vector<Marker*> below;
    };
    std::map<std::pair<uint32_t, uint32_t>, Kept> kept;  // by handle
    for (int step = 0; step < 600 && !HasFailure(); ++step) {
        Edit();
        for (GameObject* go : world.AllObjects(true)) {
            const uint64_t stamp = go->transform().subtreeStamp();
            std::vector<Marker*> below = go->GetComponentsInChildren<Marker>(true);
            const std::pair<uint32_t, uint32_t> key{go->handle().slot, go->handle().gen};
            auto it = kept.find(key);
            if (it != kept.end() && it->second.stamp == stamp) EXPECT_EQ(it->second.below, below) << "step " << step;
            kept[key] = {stamp, std::move(below)};
        }
    }
}

TEST_F(HierarchyCacheTest, MovingAGrandparentMovesWhatWasReadBelowIt) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    b->transform().SetParent(&a->transform());
    c->transform().SetParent(&b->transform());
    c->transform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Exactly(c->transform().position(), {1, 0, 0}));
    a->transform().SetPosition({0, 0, 5});
    EXPECT_TRUE(Exactly(c->transform().position(), {1, 0, 5}));
    a->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Exactly(c->transform().position(), {2, 0, 5}));
    EXPECT_TRUE(Exactly(c->transform().lossyScale(), {2, 2, 2}));
}

TEST_F(HierarchyCacheTest, RewritingTheSamePlacementKeepsWhatWasSeenBelow) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform().SetParent(&a->transform());
    a->transform().SetPosition({0, 0, 3});
    a->transform().SetRotation(Quaternion::Euler({0, 30, 0}));
    b->transform().MarkSeen();
    a->transform().SetPosition({0, 0, 3});
    a->transform().SetRotation(a->transform().rotation());
    a->transform().SetLocalScale({1, 1, 1});
    EXPECT_FALSE(b->transform().ChangedSinceSeen());
    // A zero that changes sign is a change: later arithmetic can tell them apart.
    a->transform().SetPosition({-0.0f, 0, 3});
    EXPECT_TRUE(b->transform().ChangedSinceSeen());
}

}  // namespace
