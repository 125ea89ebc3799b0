/*
 * Checks the stateless helpers of Utils and UIUtils at their boundaries, by plain calls and value
 * comparisons. The row-balancing test alone needs a World, since it creates and destroys objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/UIUtils.h"
#include "core/Utils.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

using namespace game;
using engine::Vector3;

namespace {

TEST(UtilsTest, AbbreviatesMoneyLabels) {
    // Labels are cut, not rounded: 999999 gives 999K and 1999999 gives 1M. Shortening starts at
    // 10000, and a fraction below that is kept.
    const std::pair<float, const char*> cases[] = {
        {0, "0"}, {9999, "9999"}, {10000, "10K"}, {999999, "999K"}, {1000000, "1M"},
        {1999999, "1M"}, {1000000000, "1B"}, {12.5f, "12.5"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(Utils::AbbreviateNumber(n), text) << n;
}

TEST(UtilsTest, RandomChanceStaysBelowAHundred) {
    int lo = 100, hi = -1;
    // If the hundred values are equally likely, 5000 draws miss a given one with a chance of about
    // 1e-22, so both ends can be demanded.
    for (int i = 0; i < 5000; ++i) {
        int c = Utils::GetRandomChance();
        lo = std::min(lo, c);
        hi = std::max(hi, c);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 99);
}

TEST(UtilsTest, ScreenVisibilityIsStrictAtTheEdges) {
    // Screen size is shared state; the reset gives the 1280 width that the last case relies on.
    engine::Screen::Reset();
    EXPECT_TRUE(Utils::IsTargetVisible(Vector3(10, 10, 1)));
    EXPECT_FALSE(Utils::IsTargetVisible(Vector3(0, 10, 1)));
    EXPECT_FALSE(Utils::IsTargetVisible(Vector3(10, 10, -1)));
    EXPECT_FALSE(Utils::IsTargetVisible(Vector3(1280, 10, 1)));
}

TEST(UtilsTest, ATargetBehindAndToTheRightPutsTheArrowOnTheLeftEdge) {
    Vector3 centre(640, 360, 0), bounds(600, 320, 0);
    // The target is 260 right of the centre but behind the camera (negative z), so its direction
    // is mirrored: x becomes 640 - 600 = 40.
    Vector3 pos(900, 360, -5);
    float angle = 0;
    Utils::GetArrowIndicatorPositionAndAngle(pos, angle, centre, bounds);
    EXPECT_NEAR(pos.x, 40, 1e-3);
    EXPECT_NEAR(pos.y, 360, 1e-3);
    Vector3 above(640 + 10, 360 + 1000, 1);
    Utils::GetArrowIndicatorPositionAndAngle(above, angle, centre, bounds);
    EXPECT_NEAR(above.y, 680, 1e-3) << "clamped to the top";
}

TEST(UtilsTest, PositionAroundAnObjectStaysOnItsDisc) {
    for (int i = 0; i < 200; ++i) {
        Vector3 p = Utils::GetPositionAroundObject(Vector3(5, 2, 5), 1.0f);
        EXPECT_EQ(p.y, 2.0f);
        // The distance is taken in the ground plane, with a small allowance for float rounding.
        EXPECT_LE(std::hypot(p.x - 5, p.z - 5), 1.0f + 1e-5f);
    }
}

TEST(UtilsTest, BalanceTemplatesMakesTheChildCountExact) {
    engine::World world;
    engine::GameObject* tmpl = engine::GameObject::Create("Row");
    engine::GameObject* parent = engine::GameObject::Create("List");
    UIUtils::BalanceTemplates(*tmpl, 3, parent->transform());
    EXPECT_EQ(parent->transform().childCount(), 3);
    UIUtils::BalanceTemplates(*tmpl, 1, parent->transform());
    // Added rows count at once, but removed ones leave the parent only after a step.
    world.Step(1 / 60.0f);
    EXPECT_EQ(parent->transform().childCount(), 1);
    UIUtils::BalanceTemplates(*tmpl, 0, parent->transform());
    world.Step(1 / 60.0f);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
