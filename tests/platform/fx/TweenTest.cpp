/*
 * Runs tweens of a transform's local y in a real World and checks position, callback count and
 * handle state after known stretches of simulated time. The label starts at y 300, and its tweens
 * advance only as the world runs frames, except where a kill completes one at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/Tween.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Transform& Label() {
        GameObject* go = GameObject::Create("Tip");
        go->transform().SetLocalPosition({5, 300, 7});
        return go->transform();
    }
    World world;
};

TEST_F(TweenTest, MovesLocalYToTargetAndCallsBackOnce) {
    Transform& t = Label();
    int calls = 0;
    TweenHandle h = Tween::MoveLocalY(t, 600, 1.0f, [&] { ++calls; }, EEase::Linear);
    // Half of a linear one-second move gives 300 + 0.5 * (600 - 300) = 450.
    world.RunSeconds(0.5f, 0.05f);
    EXPECT_NEAR(t.localPosition().y, 450.0f, 1.0f);
    EXPECT_EQ(t.localPosition().x, 5.0f) << "only y moves";
    EXPECT_EQ(t.localPosition().z, 7.0f);
    EXPECT_TRUE(h.IsActive());
    // The total is now 1.1 s, past the end, so y must stop exactly on the target.
    world.RunSeconds(0.6f, 0.05f);
    EXPECT_EQ(t.localPosition().y, 600.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
    world.RunSeconds(1.0f, 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, EasesStartAtStartAndEndAtEnd) {
    for (int e = 0; e <= static_cast<int>(EEase::OutBack); ++e) {
        EXPECT_NEAR(Ease::Evaluate(static_cast<EEase>(e), 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(Ease::Evaluate(static_cast<EEase>(e), 1.0f), 1.0f, 1e-6f) << e;
    }
    EXPECT_GT(Ease::Evaluate(EEase::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Ease::Evaluate(EEase::InQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, DroppedWithoutCallbackWhenTargetDestroyed) {
    Transform& t = Label();
    int calls = 0;
    TweenHandle h = Tween::MoveLocalY(t, 600, 1.0f, [&] { ++calls; });
    world.RunSeconds(0.2f);
    Object::Destroy(&t.gameObject());
    EXPECT_FALSE(h.IsActive()) << "gone from the Destroy call on";
    world.RunSeconds(1.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillDelayUnscaledAndChainedTweens) {
    Transform& t = Label();
    int calls = 0;
    // Kill(true) finishes the tween on the spot: it jumps to the target and calls back. Kill(t)
    // below stops the transform's tweens where they are, without a callback, and returns how many
    // it stopped.
    Tween::MoveLocalY(t, 0, 1.0f, [&] { ++calls; }).Kill(true);
    EXPECT_EQ(t.localPosition().y, 0.0f);
    EXPECT_EQ(calls, 1);
    Tween::MoveLocalY(t, 100, 1.0f, [&] { ++calls; });
    EXPECT_EQ(Tween::Kill(t), 1);
    world.RunSeconds(1.5f);
    EXPECT_EQ(t.localPosition().y, 0.0f);
    EXPECT_EQ(calls, 1);

    // Delay holds the start; the start value is read when the tween begins.
    TweenHandle h = Tween::MoveLocalY(t, 10, 0.5f).SetDelay(0.5f).SetEase(EEase::Linear);
    world.RunSeconds(0.4f, 0.05f);
    // Moved during the delay, so the tween must run from 4 to 10 and not from the 0 that was there
    // when it was created.
    t.SetLocalPosition({0, 4, 0});
    world.RunSeconds(0.1f, 0.05f);
    EXPECT_NEAR(t.localPosition().y, 4.0f, 0.01f);
    world.RunSeconds(0.5f, 0.05f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(t.localPosition().y, 10.0f);

    // A completion callback may start the next tween; unscaled tweens ignore timeScale.
    Time::timeScale = 0.0f;
    // The inner tween needs its own SetUnscaled, since a scaled one would stand still at timeScale
    // 0. The two take about 0.4 s of the 1 s run.
    Tween::MoveLocalY(t, 20, 0.2f, [&] { Tween::MoveLocalY(t, 30, 0.2f).SetUnscaled(true); }).SetUnscaled(true);
    world.RunSeconds(1.0f, 0.05f);
    EXPECT_EQ(t.localPosition().y, 30.0f);
    Tween::MoveLocalY(t, 40, 0.2f);
    world.RunSeconds(1.0f, 0.05f);
    EXPECT_EQ(t.localPosition().y, 30.0f) << "scaled tweens stand still at timeScale 0";
}

}  // namespace
