/*
 * Checks how a RectTransform turns anchors, pivot, position and size into a screen rectangle, and
 * that the parent it remembers stays right while the hierarchy changes. The layout tests compare
 * against rectangles worked out by hand. The last test makes random edits to a tree of objects
 * and, after each one, compares parentRect() with WalkUp(), a plain search up the ancestors that
 * keeps no state.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public engine::testing::UiFixture {};

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
    if (Vector2(a.x, a.y) == Vector2(b.x, b.y) && a.size() == b.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << " " << a.width << "x" << a.height << ") vs ("
                                         << b.x << "," << b.y << " " << b.width << "x" << b.height << ")";
}

TEST_F(RectTransformTest, LayoutAgainstParentOrScreen) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // inside a parent at (100, 50) sized 400x200
    };
    // In "top strip" both anchors lie on the parent's top edge, y = 50 + 200 = 250. The offset of
    // -4 puts the pivot, which is the rect's top, at 246, and a height of 30 leaves the bottom at
    // 216. Where the anchors are apart, sizeDelta is added to the stretched size: 400 - 20 = 380
    // wide.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        {"bottom-left pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55, 40, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 30}, {100, 216, 400, 30}},
    };
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetParent(&canvasObject->transform(), false);
    auto* pr = parent->AddComponent<RectTransform>();
    // With anchors and pivot all at zero, anchoredPosition is directly the bottom-left corner,
    // which gives the parent rect the cases assume.
    pr->anchorMin = pr->anchorMax = pr->pivot = Vector2::zero;
    pr->anchoredPosition = {100, 50};
    pr->sizeDelta = {400, 200};
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto* r = child->AddComponent<RectTransform>();
    // One child serves all the cases, so each read must reflect the fields just written and not an
    // earlier result.
    for (const Case& c : cases) {
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        EXPECT_TRUE(SameRect(r->GetScreenRect(), c.expected)) << c.what;
    }
    // A canvas covers the screen; a rect under it is laid out over the screen.
    EXPECT_TRUE(SameRect(canvasObject->GetComponent<RectTransform>()->GetScreenRect(), {0, 0, 1280, 720}));
    pr->anchorMin = Vector2::zero;
    pr->anchorMax = Vector2::one;
    pr->sizeDelta = pr->anchoredPosition = Vector2::zero;
    EXPECT_TRUE(SameRect(pr->GetScreenRect(), {0, 0, 1280, 720}));
}

TEST_F(RectTransformTest, SetScreenPositionMovesThePivotThere) {
    GameObject* go = Place<>("Inner", canvasObject, {0, 0}, {10, 10});
    auto* r = go->GetComponent<RectTransform>();
    // With the pivot at the bottom-right corner, a rect 10 wide placed at x = 640 starts at x =
    // 630.
    r->pivot = {1, 0};
    r->SetScreenPosition({640, 360});
    EXPECT_EQ(r->screenPosition(), Vector2(640, 360));
    EXPECT_TRUE(SameRect(r->GetScreenRect(), {630, 360, 10, 10}));
}

// The walk up that parentRect saves; the answer it must keep giving.
RectTransform* WalkUp(const RectTransform& r) {
    // An object with a Canvas has no parent rect, even when it is nested under other rects.
    if (r.GetComponent<Canvas>()) return nullptr;
    // Ancestors without a RectTransform are skipped, so the result may be several levels up.
    for (Transform* t = r.transform().parent(); t; t = t->parent())
        if (auto* p = t->gameObject().GetComponent<RectTransform>()) return p;
    return nullptr;
}

TEST_F(RectTransformTest, TheParentKeptMatchesAWalkUpThroughRandomEdits) {
    // The seeds are fixed and a failure prints the seed, step and edit, so a failing run can be
    // repeated.
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        // Gives an index from 0 to n - 1. n must not be 0, since n - 1 would wrap; the object list
        // always keeps canvasObject, so it is never empty.
        auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        std::vector<GameObject*> objects{canvasObject};
        // Drops destroyed objects from the list and returns a copy, so a loop over the result is
        // not disturbed when objects itself changes.
        auto live = [&] {
            std::erase_if(objects, [](GameObject* g) { return g->IsDestroyed(); });
            return objects;
        };
        for (int i = 0; i < 10; ++i) {
            objects.push_back(GameObject::Create("Node"));
            // The new node is already last in the list; size() - 1 leaves it out, so it cannot be
            // picked as its own parent.
            objects.back()->transform().SetParent(&objects[pick(objects.size() - 1)]->transform(), false);
            // Nodes 2, 5 and 8 get no rect, which leaves gaps in the chain that the parent search
            // has to step over.
            if (i % 3 != 2) objects.back()->AddComponent<RectTransform>();
        }
        for (int step = 0; step < 400; ++step) {
            const std::vector<GameObject*> now = live();
            GameObject* go = now[pick(now.size())];
            const char* edit = "";
            // Values 0 to 6 pick an edit and 7 ends the frame, so several edits usually pile up
            // between two frames.
            switch (pick(8)) {
                case 0:  // a cycle is refused and logged
                    edit = "reparent";
                    // One time in five the object becomes a root. canvasObject is neither moved
                    // nor destroyed by any edit, though it can lose its components.
                    if (go != canvasObject) go->transform().SetParent(pick(5) == 0 ? nullptr : &now[pick(now.size())]->transform(), false);
                    break;
                case 1: edit = "add rect"; go->AddComponent<RectTransform>(); break;
                case 2:
                    edit = "destroy rect";
                    if (auto* r = go->GetComponent<RectTransform>()) Object::Destroy(r);
                    break;
                case 3: edit = "add canvas"; go->AddComponent<Canvas>(); break;
                case 4:
                    edit = "destroy canvas";
                    if (auto* c = go->GetComponent<Canvas>()) Object::Destroy(c);
                    break;
                case 5:
                    edit = "new object";
                    objects.push_back(GameObject::Create("Node"));
                    objects.back()->transform().SetParent(&go->transform(), false);
                    objects.back()->AddComponent<RectTransform>();
                    break;
                case 6:
                    edit = "destroy object";
                    if (go != canvasObject) Object::Destroy(go);
                    break;
                default: edit = "frame end"; world.Step(kFrame); break;
            }
            // The check runs after every edit, not just at a frame end, so a remembered parent may
            // not be stale even for the rest of the frame.
            for (GameObject* g : live())
                for (RectTransform* r : g->GetComponents<RectTransform>()) {
                    ASSERT_EQ(r->parentRect(), WalkUp(*r)) << "seed " << seed << " step " << step << " after " << edit;
                    if (r->GetComponent<Canvas>()) ASSERT_TRUE(SameRect(r->GetScreenRect(), Canvas::ScreenRect()));
                }
        }
        for (GameObject* g : live())
            if (g != canvasObject) Object::Destroy(g);
        world.Step(kFrame);
        // The next seed starts from canvasObject alone, with whatever components this one left on
        // it.
        objects = {canvasObject};
    }
}

}  // namespace
