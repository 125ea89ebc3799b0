/*
 * Loads a walker with a wobbling arm, moves the walker by hand frame by frame, and measures how
 * far the arm turns and how its scale bounces. SetUp builds the scene and keeps pointers to both
 * transforms, and LargestSwing does the walking. A second test makes a wobble in code and compares
 * whole size curves between showings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Wobble.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"

using namespace engine;

namespace {

// The w part of a unit quaternion is the cosine of half the turn: w = 0.866 gives 2 * 30 = 60
// degrees. fabs makes q and -q, which are the same turn, read alike, and min keeps a w rounded
// just above 1 from making acos return NaN.
float TurnDegrees(const Quaternion& q) { return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))) * 57.29578f; }

class WobbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        const std::string text = R"({"objects": [{"name": "Walker", "children": [
            {"name": "Arm", "position": [0.4, 1.2, 0], "scale": [1, 2, 1],
             "components": [{"type": "Wobble", "swingDegrees": 40, "whileMoving": true, "fullSpeed": 4, "popOnEnable": true}]}]}]})";
        std::vector<std::string> errors;
        ASSERT_TRUE(SceneFile::LoadText(text, "t", world.CreateScene("T", "", 0), roots, errors)) << errors.at(0);
        SceneFile::Activate(roots);
        walker = &roots[0]->transform();
        arm = walker->Find("Arm");
    }
    void TearDown() override { Debug::SetEcho(true); }
    // The largest swing of the arm over a second, walking at `speed` along z.
    float LargestSwing(float speed) {
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            // At speed 4 each step moves the root 4/60, about 0.067 units, adding up to 4 units
            // over the 60 steps.
            walker->SetPosition(walker->position() + Vector3{0, 0, speed / 60.0f});
            world.Step(1 / 60.0f);
            most = std::max(most, TurnDegrees(arm->localRotation()));
        }
        return most;
    }
    World world;
    std::vector<GameObject*> roots;
    Transform* walker = nullptr;
    Transform* arm = nullptr;
};

TEST_F(WobbleTest, LimbsSwingOnlyWhileTheirRootWalksAndPopsSettleAtRest) {
    EXPECT_LT(LargestSwing(0.0f), 0.5f) << "standing still";
    EXPECT_GT(LargestSwing(4.0f), 30.0f) << "at full speed";
    EXPECT_LT(LargestSwing(4.0f), 40.5f);
    // Run for its effect, not its result: one second at rest gives the swing time to ease out
    // before the next check.
    LargestSwing(0.0f);
    EXPECT_LT(TurnDegrees(arm->localRotation()), 3.0f) << "eases back when stopping";

    // Shown again (picked up, built): a bounce of its size that ends exactly where it was.
    arm->gameObject().SetActive(false);
    arm->gameObject().SetActive(true);
    world.Step(1 / 60.0f);
    // The arm rests at a y scale of 2, so one frame into the pop it must be over 5% smaller.
    EXPECT_LT(arm->localScale().y, 1.9f);
    for (int i = 0; i < 30; ++i) world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(arm->localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(arm->localScale().x, 1.0f);
    EXPECT_EQ(arm->localPosition(), (Vector3{0.4f, 1.2f, 0}));
}

// A wobble that only pops sleeps between pops; each showing must still bounce it the same way.
TEST_F(WobbleTest, APopOnlyWobblePopsEveryTimeItIsShown) {
    Wobble* pop = GameObject::Create("Coin")->AddComponent<Wobble>();
    pop->popOnEnable = true;
    Transform& coin = pop->transform();
    std::vector<float> first;
    for (int showing = 0; showing < 3; ++showing) {
        coin.gameObject().SetActive(false);
        // Each off-and-on toggle starts a fresh pop, and the 40 steps below (0.67 s) leave time
        // for it to settle.
        coin.gameObject().SetActive(true);
        std::vector<float> sizes;
        for (int i = 0; i < 40; ++i) {
            world.Step(1 / 60.0f);
            sizes.push_back(coin.localScale().y);
        }
        EXPECT_LT(*std::min_element(sizes.begin(), sizes.end()), 0.9f) << "showing " << showing;
        EXPECT_EQ(sizes.back(), 1.0f) << "showing " << showing;
        if (showing == 0) first = sizes;
        // The first showing is compared with itself; the later two must match it exactly, frame by
        // frame.
        EXPECT_EQ(sizes, first) << "showing " << showing;
    }
}

}  // namespace
