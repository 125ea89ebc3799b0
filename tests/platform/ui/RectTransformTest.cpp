#include <gtest/gtest.h>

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
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        {"bottom-left pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55, 40, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 30}, {100, 216, 400, 30}},
    };
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetParent(&canvasObject->transform(), false);
    auto* pr = parent->AddComponent<RectTransform>();
    pr->anchorMin = pr->anchorMax = pr->pivot = Vector2::zero;
    pr->anchoredPosition = {100, 50};
    pr->sizeDelta = {400, 200};
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto* r = child->AddComponent<RectTransform>();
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
    r->pivot = {1, 0};
    r->SetScreenPosition({640, 360});
    EXPECT_EQ(r->screenPosition(), Vector2(640, 360));
    EXPECT_TRUE(SameRect(r->GetScreenRect(), {630, 360, 10, 10}));
}

}  // namespace
