/*
 * Builds animators from short pieces of scene JSON, steps a World in frames of 1/60 s, and checks
 * which state each animator ends up in. Load turns the JSON into a live component. The tests then
 * set parameters or call Play, and step the world where a transition or a state's clock has to
 * move. The parameter and Play checks read their results straight after the call, while
 * transitions are read after at least one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }
    // The argument is spliced in right after the component's type, so it must be bare "key": value
    // pairs without enclosing braces. Returns null when nothing was loaded, which is why callers
    // assert the pointer first.
    Animator* Load(const std::string& animatorJson) {
        Scene* scene = world.CreateScene("T", "", 0);
        std::vector<GameObject*> roots;
        std::vector<std::string> errors;
        const std::string text =
            R"({"objects": [{"name": "Figure", "components": [{"type": "Animator", )" + animatorJson + "}]}]}";
        EXPECT_TRUE(SceneFile::LoadText(text, "t", scene, roots, errors)) << (errors.empty() ? "" : errors[0]);
        // A failed EXPECT_TRUE does not leave the function, so the empty case must be caught
        // before roots[0] is read.
        if (roots.empty()) return nullptr;
        SceneFile::Activate(roots);
        return roots[0]->GetComponent<Animator>();
    }
    World world;
};

TEST_F(AnimatorTest, ParametersKeepTypesAndDefaults) {
    Animator* a = Load(R"("parameters": [{"name": "Run", "type": "Bool"}, {"name": "Level", "type": "Int", "defaultValue": 2}])");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger("Level"), 2);
    a->SetBool("Run", true);
    EXPECT_TRUE(a->GetBool("Run"));
    a->SetBool("Level", true);  // wrong type: ignored with a warning
    EXPECT_EQ(a->GetInteger("Level"), 2);
    EXPECT_FALSE(a->GetBool("Level"));

    // Undeclared names are declared by their first setter.
    EXPECT_FALSE(a->HasParameter("Holding"));
    a->SetBool("Holding", true);
    EXPECT_TRUE(a->GetBool("Holding"));
    a->SetFloat("Blend", 0.25f);
    EXPECT_FLOAT_EQ(a->GetFloat("Blend"), 0.25f);
}

TEST_F(AnimatorTest, PlayEntersKnownStatesAndRestarts) {
    Animator* a = Load(R"("states": [{"name": "Idle"}, {"name": "Pulse", "length": 0.5, "loop": false}])");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentState(), "Idle");
    a->Play("Pulse");
    // 15 frames of 1/60 s make 0.25 s, half of Pulse's 0.5 s length, hence the normalized time of
    // 0.5.
    world.RunFrames(15, 1 / 60.0f);
    EXPECT_TRUE(a->IsInState("Pulse"));
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 0.01f);
    a->Play("Pulse");
    // Playing the current state again rewinds it at once; no frame runs in between, so the time is
    // exactly zero.
    EXPECT_EQ(a->stateTime(), 0.0f);
    a->Play("Dance");  // not a state of this animator
    EXPECT_EQ(a->currentState(), "Pulse");

    // Without a state list any name is a state; code-built animators rely on that.
    auto* free = GameObject::Create("Free")->AddComponent<Animator>();
    EXPECT_EQ(free->currentState(), "");
    free->Play("Victory");
    EXPECT_EQ(free->currentState(), "Victory");
}

TEST_F(AnimatorTest, TransitionsFollowParametersTriggersAndExitTime) {
    Animator* a = Load(R"(
        "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Pulse", "length": 0.2, "loop": false}],
        "transitions": [
            {"from": "Idle", "to": "Run", "parameter": "Run", "condition": "If"},
            {"from": "Run", "to": "Idle", "parameter": "Run", "condition": "IfNot"},
            {"from": "", "to": "Pulse", "parameter": "Hit", "condition": "If"},
            {"from": "Pulse", "to": "Idle", "hasExitTime": true}],
        "parameters": [{"name": "Run"}, {"name": "Hit", "type": "Trigger"}])");
    ASSERT_TRUE(a);
    a->SetBool("Run", true);
    world.Step(1 / 60.0f);
    EXPECT_EQ(a->currentState(), "Run");
    a->SetBool("Run", false);
    world.Step(1 / 60.0f);
    EXPECT_EQ(a->currentState(), "Idle");

    a->SetTrigger("Hit");
    EXPECT_TRUE(a->GetBool("Hit"));
    world.Step(1 / 60.0f);
    EXPECT_EQ(a->currentState(), "Pulse");
    EXPECT_FALSE(a->GetBool("Hit")) << "a trigger is used up by its transition";
    world.RunSeconds(0.1f);
    EXPECT_EQ(a->currentState(), "Pulse");
    // With the 0.1 s above this makes at least 0.3 s in Pulse, past its 0.2 s length, so the
    // exit-time transition fires.
    world.RunSeconds(0.2f);
    EXPECT_EQ(a->currentState(), "Idle");

    // speed scales state time; a disabled animator holds still.
    a->speed = 0.0f;
    // At speed 0 the trigger still changes state, but 0.5 s of world time never brings the 0.2 s
    // Pulse to its exit.
    a->SetTrigger("Hit");
    world.Step(1 / 60.0f);
    world.RunSeconds(0.5f);
    EXPECT_EQ(a->currentState(), "Pulse");
    a->speed = 1.0f;
    // Speed is back to 1 by now, so being disabled is the one thing left that can hold Pulse.
    a->SetEnabled(false);
    world.RunSeconds(0.5f);
    EXPECT_EQ(a->currentState(), "Pulse");
}

}  // namespace
