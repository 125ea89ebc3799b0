// Component lookups keep whether a type is a T per type; these compare them with plain
// dynamic_casts over objects carrying a random mix of more types than the lookups keep.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// Base, Left and LeftMore form a chain with Right as a side branch: a lookup of Left must accept
// LeftMore but refuse Right and a plain Base.
struct Base : Behaviour {};
struct Left : Base {};
struct LeftMore : Left {};
struct Right : Base {};
struct Apart : Behaviour {};
// Not a component itself, but a second base of Marked. Its virtual destructor makes it
// polymorphic. A Mark pointer into a Marked differs from the Behaviour pointer, so a lookup must
// adjust the address and not just reinterpret it.
struct Mark {
    virtual ~Mark() = default;
};
struct Marked : Behaviour, Mark {};
struct MarkedMore : Marked {};
// Each number makes a separate type unrelated to Base, which adds to the variety the lookups have
// to tell apart.
template <int N>
struct Filler : Behaviour {};

// The reference answer: one cast per component with nothing remembered, in the order the object
// holds them.
template <class T>
std::vector<T*> Plain(const GameObject& go) {
    std::vector<T*> out;
    for (auto& c : go.components())
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
}

// Checks the four lookups for one T against the plain casts: first match and full list, on the
// object alone and with its children. Where nothing matches, the single lookups must give null.
template <class T>
void ExpectSame(const GameObject& go, int step) {
    const std::vector<T*> plain = Plain<T>(go);
    EXPECT_EQ(go.GetComponent<T>(), plain.empty() ? nullptr : plain.front()) << "step " << step;
    EXPECT_EQ(go.GetComponents<T>(), plain) << "step " << step;
    std::vector<T*> below;
    // Follows the first child only, which covers the whole subtree because no object here has more
    // than one. The object's own matches come before its child's, and the list comparison relies
    // on that order. The const_cast is needed just to walk with one pointer type; nothing is
    // changed.
    for (GameObject* g = const_cast<GameObject*>(&go);;) {
        const std::vector<T*> here = Plain<T>(*g);
        below.insert(below.end(), here.begin(), here.end());
        if (g->transform().childCount() == 0) break;
        g = &g->transform().GetChild(0)->gameObject();
    }
    EXPECT_EQ(go.GetComponentsInChildren<T>(true), below) << "step " << step;
    EXPECT_EQ(go.GetComponentInChildren<T>(true), below.empty() ? nullptr : below.front()) << "step " << step;
}

TEST(ComponentCastTest, KeptAnswersMatchDynamicCastsThroughRandomMixes) {
    Debug::SetEcho(false);
    World world;
    // A fixed seed repeats the same run, so the step number in a failure message can be reached
    // again.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("o");
        // Chains of two, so the walks below have something to find.
        if (i % 2 == 1) go->transform().SetParent(&objects.back()->transform());
        objects.push_back(go);
    }
    auto add = [&](GameObject& go) {
        switch (pick(12)) {
            case 0: go.AddComponent<Base>(); break;
            case 1: go.AddComponent<Left>(); break;
            case 2: go.AddComponent<LeftMore>(); break;
            case 3: go.AddComponent<Right>(); break;
            case 4: go.AddComponent<Apart>(); break;
            case 5: go.AddComponent<Marked>(); break;
            case 6: go.AddComponent<MarkedMore>(); break;
            case 7: go.AddComponent<Filler<1>>(); break;
            case 8: go.AddComponent<Filler<2>>(); break;
            case 9: go.AddComponent<Filler<3>>(); break;
            case 10: go.AddComponent<Filler<4>>(); break;
            default: go.AddComponent<Filler<5>>(); break;
        }
    };
    for (int step = 0; step < 600; ++step) {
        GameObject& go = *objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
        // Adds on about one step in three, some 200 components over 600 steps, so lookups run both
        // before and after an object gains new types.
        if (pick(3) == 0) add(go);
        // Asked in a random order, so every kept slot sees every type in turn.
        switch (pick(8)) {
            case 0: ExpectSame<Base>(go, step); break;
            case 1: ExpectSame<Left>(go, step); break;
            case 2: ExpectSame<LeftMore>(go, step); break;
            case 3: ExpectSame<Right>(go, step); break;
            case 4: ExpectSame<Apart>(go, step); break;
            case 5: ExpectSame<Marked>(go, step); break;
            case 6: ExpectSame<Mark>(go, step); break;
            default: ExpectSame<Behaviour>(go, step); break;
        }
    }
    Debug::SetEcho(true);
}

}  // namespace
