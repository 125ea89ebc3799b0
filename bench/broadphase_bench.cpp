// The trigger broadphase against Bullet's dynamic AABB tree on one workload: boxes in a yard
// whose side grows with the count (the density of a busy forecourt), a quarter of them
// triggers, every box a kinematic body moved each step. Both sides must report the same
// trigger pairs; the program prints the median step time of each and the ratio.
//
//   broadphase_bench [repetitions] [steps]
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "SideBySide.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

using PairSet = std::set<std::pair<int, int>>;

// Positions and sizes shared by both sides; boxes stay axis-aligned so that the exact test
// and the AABB test agree and the pair sets can be compared one for one.
struct Yard {
    std::vector<Vector3> origin, size;
    std::vector<float> phase;
    std::vector<bool> trigger;
    float side = 0;
    int step = 0;

    explicit Yard(int n) {
        Random::InitState(23);
        side = 120.0f * std::sqrt(static_cast<float>(n) / 2000.0f);
        for (int i = 0; i < n; ++i) {
            origin.emplace_back(Random::Range(3.0f, side - 3.0f), 0.5f, Random::Range(3.0f, side - 3.0f));
            size.emplace_back(Random::Range(0.5f, 3.0f), 1.0f, Random::Range(0.5f, 3.0f));
            phase.push_back(Random::Range(0.0f, 6.2831853f));
            trigger.push_back(i % 4 == 0);
        }
    }
    Vector3 At(size_t i) const {
        const float t = static_cast<float>(step) * 0.02f + phase[i];
        return origin[i] + Vector3(std::cos(t), 0.0f, std::sin(t)) * 2.0f;
    }
};

struct Ours {
    std::unique_ptr<World> world;
    std::vector<Transform*> movers;
    std::vector<Collider*> colliders;

    explicit Ours(const Yard& yard) {
        world = std::make_unique<World>();
        for (size_t i = 0; i < yard.origin.size(); ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform().SetPosition(yard.At(i));
            go->AddComponent<Rigidbody>()->isKinematic = true;
            auto* c = go->AddComponent<BoxCollider>();
            c->size = yard.size[i];
            c->isTrigger = yard.trigger[i];
            movers.push_back(&go->transform());
            colliders.push_back(c);
        }
        world->Step(0.02f);
    }
    void Step(const Yard& yard) {
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->SetPosition(yard.At(i));
        PhysicsSystem::Get().PhysicsStep();
    }
    PairSet Pairs() const {
        // Every trigger against every box: slow, but obviously right.
        PairSet out;
        std::vector<Bounds> box;
        for (Collider* c : colliders) box.push_back(c->bounds());
        for (size_t i = 0; i < colliders.size(); ++i) {
            if (!colliders[i]->isTrigger) continue;
            for (size_t j = 0; j < colliders.size(); ++j) {
                if (i == j || (colliders[j]->isTrigger && j < i)) continue;
                if (box[i].Intersects(box[j])) out.insert({static_cast<int>(std::min(i, j)), static_cast<int>(std::max(i, j))});
            }
        }
        return out;
    }
    size_t PairCount() const { return PhysicsSystem::Get().activePairCount(); }
};

struct Theirs {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<btVector3> half;
    std::vector<bool> trigger;
    size_t pairs = 0;

    // Triggers meet everything, solids meet triggers only: the same rule as the game's.
    static constexpr int kTrigger = 1, kSolid = 2;

    explicit Theirs(const Yard& yard) {
        for (size_t i = 0; i < yard.origin.size(); ++i) {
            half.emplace_back(yard.size[i].x * 0.5f, yard.size[i].y * 0.5f, yard.size[i].z * 0.5f);
            trigger.push_back(yard.trigger[i]);
            const btVector3 c = Of(yard.At(i));
            const int group = yard.trigger[i] ? kTrigger : kSolid;
            const int mask = yard.trigger[i] ? (kTrigger | kSolid) : kTrigger;
            proxies.push_back(broadphase.createProxy(c - half[i], c + half[i], BOX_SHAPE_PROXYTYPE,
                                                     reinterpret_cast<void*>(i + 1), group, mask, &dispatcher));
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    static btVector3 Of(const Vector3& v) { return {v.x, v.y, v.z}; }
    void Step(const Yard& yard) {
        for (size_t i = 0; i < proxies.size(); ++i) {
            const btVector3 c = Of(yard.At(i));
            broadphase.setAabb(proxies[i], c - half[i], c + half[i], &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
        // The tree pairs fattened boxes; a caller still needs the exact overlaps.
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        const int n = cache->getNumOverlappingPairs();
        btBroadphasePair* all = cache->getOverlappingPairArrayPtr();
        pairs = 0;
        for (int k = 0; k < n; ++k)
            if (TestAabbAgainstAabb2(all[k].m_pProxy0->m_aabbMin, all[k].m_pProxy0->m_aabbMax, all[k].m_pProxy1->m_aabbMin,
                                     all[k].m_pProxy1->m_aabbMax))
                ++pairs;
    }
    PairSet Pairs() {
        PairSet out;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePair* all = cache->getOverlappingPairArrayPtr();
        for (int k = 0; k < cache->getNumOverlappingPairs(); ++k) {
            btBroadphaseProxy* a = all[k].m_pProxy0;
            btBroadphaseProxy* b = all[k].m_pProxy1;
            if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) continue;
            const int i = static_cast<int>(reinterpret_cast<size_t>(a->m_clientObject) - 1);
            const int j = static_cast<int>(reinterpret_cast<size_t>(b->m_clientObject) - 1);
            out.insert({std::min(i, j), std::max(i, j)});
        }
        return out;
    }
    ~Theirs() {
        for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Debug::SetEcho(false);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    bool allSame = true;
    std::vector<double> teardown;
    std::printf("%8s %12s %12s %14s %14s %8s %6s\n", "boxes", "pairs", "bullet pairs", "ours us/step", "bullet us/step",
                "ratio", "same");
    for (int n : {500, 2000, 8000}) {
        Yard yard(n);
        Ours ours(yard);
        Theirs theirs(yard);
        std::vector<double> a, b;
        for (int r = 0; r < repetitions; ++r) {
            // Both sides run the same steps, alternating, so machine noise hits both alike.
            const int from = yard.step;
            a.push_back(bench::MicrosPerCall([&] { ++yard.step; ours.Step(yard); }, steps));
            yard.step = from;
            b.push_back(bench::MicrosPerCall([&] { ++yard.step; theirs.Step(yard); }, steps));
        }
        const bool same = ours.Pairs() == theirs.Pairs() && ours.PairCount() == theirs.pairs;
        allSame = allSame && same;
        const double ma = bench::Median(a), mb = bench::Median(b);
        std::printf("%8d %12zu %12zu %14.1f %14.1f %7.2fx %6s\n", n, ours.PairCount(), theirs.pairs, ma, mb, mb / ma,
                    same ? "yes" : "NO");
        // Freeing every collider while in pairs must stay linear in colliders and pairs.
        teardown.push_back(bench::MicrosPerCall([&] { ours.world.reset(); }, 1));
    }
    std::printf("teardown of our world, ms:");
    for (double us : teardown) std::printf(" %.2f", us / 1000.0);
    std::printf("\n");
    std::printf("ratio = Bullet time / ours (above 1: ours is faster)\n");
    return allSame ? 0 : 1;
}
