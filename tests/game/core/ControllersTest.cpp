/*
 * Feeds keys, touches and scripted stick positions to the input controllers and compares the
 * direction or click they report, then runs the settings manager at chosen frame rates. Input is
 * fed first and read only after world.Step, so each check sees the state of one simulated frame.
 * The manager test builds on both controllers, checking how they are combined when listed together
 * and what remains when the joystick is listed alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/ControllerManager.h"
#include "core/JoystickController.h"
#include "core/KeyboardController.h"
#include "core/SettingsManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Joystick.h"

using namespace game;
using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

class ControllersTest : public ::testing::Test {
protected:
    // The scripted stick and the quality level are set through static calls, so they would carry
    // over into the next test if they were not reset here.
    void TearDown() override {
        engine::Joystick::SetScriptedInput(std::nullopt);
        engine::QualitySettings::Reset();
    }
    engine::World world;
    engine::InputSystem input;
};

TEST_F(ControllersTest, KeyboardAddsAxesWithLeftWinningOverRight) {
    auto* kb = engine::GameObject::Create("Keys")->AddComponent<KeyboardController>();
    struct Case {
        std::vector<KeyCode> keys;
        Vector3 want;
    };
    // Forward and back cancel to 0, but A with D gives -1, not 0. Two axes are simply added:
    // UpArrow with D gives {1, 0, 1}, which is longer than one unit.
    const Case cases[] = {
        {{KeyCode::W}, {0, 0, 1}},
        {{KeyCode::UpArrow, KeyCode::D}, {1, 0, 1}},
        {{KeyCode::W, KeyCode::S}, {0, 0, 0}},
        {{KeyCode::A, KeyCode::D}, {-1, 0, 0}},
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, {-1, 0, -1}},
        {{}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) Input::FeedKey(k, true);
        world.Step(1 / 60.0f);
        EXPECT_EQ(kb->GetDirection(), c.want);
        // Releasing the keys and stepping once more starts the next case with nothing held;
        // otherwise W from the first row would add to the second.
        for (KeyCode k : c.keys) Input::FeedKey(k, false);
        world.Step(1 / 60.0f);
    }
    Input::FeedMouseButton(0, true, {5, 5});
    world.Step(1 / 60.0f);
    EXPECT_TRUE(kb->IsClickButtonPressed());
    // The button has not been released, yet the click must be gone: it is reported for a single
    // frame.
    world.Step(1 / 60.0f);
    EXPECT_FALSE(kb->IsClickButtonPressed());
}

TEST_F(ControllersTest, AnyJoystickDeflectionWalksAtFullSpeed) {
    engine::GameObject* go = engine::GameObject::Create("Stick");
    go->AddComponent<engine::Joystick>();
    auto* js = go->AddComponent<JoystickController>();
    EXPECT_EQ(js->GetDirection(), Vector3::zero);
    // A slight push and a full one must both give a unit vector, so x is sqrt(0.5), about 0.707,
    // in both rounds. Only the direction of the stick counts.
    for (engine::Vector2 d : {engine::Vector2(0.1f, 0.1f), engine::Vector2(1, 1)}) {
        engine::Joystick::SetScriptedInput(d);
        world.Step(1 / 60.0f);
        Vector3 dir = js->GetDirection();
        EXPECT_NEAR(dir.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(dir.x, std::sqrt(0.5f), 1e-5f);
        EXPECT_EQ(dir.y, 0.0f);
    }
}

TEST_F(ControllersTest, OnlyTheFirstTouchBeginningIsAClick) {
    auto* js = engine::GameObject::Create("Stick")->AddComponent<JoystickController>();
    Input::FeedTouch(0, engine::TouchPhase::Began, {100, 100});
    world.Step(1 / 60.0f);
    EXPECT_TRUE(js->IsClickButtonPressed());
    world.Step(1 / 60.0f);
    EXPECT_FALSE(js->IsClickButtonPressed());
    // Touch 0 was never ended, so this finger comes down while the first still counts as held.
    Input::FeedTouch(1, engine::TouchPhase::Began, {300, 100});
    world.Step(1 / 60.0f);
    EXPECT_FALSE(js->IsClickButtonPressed()) << "a second finger is not a click";
}

TEST_F(ControllersTest, WithAKeyboardListedTheKeysSteerWheneverTheJoystickIsIdle) {
    // Templates, awake as prefab assets are.
    engine::GameObject* stick = engine::GameObject::Create("Stick");
    stick->AddComponent<engine::Joystick>();
    stick->AddComponent<JoystickController>();
    engine::GameObject* keys = engine::GameObject::Create("Keys");
    keys->AddComponent<KeyboardController>();
    engine::GameObject* ui = engine::GameObject::Create("UI");
    // Kept inactive until the list is filled, so that the manager already has its controllers when
    // it comes up.
    ui->SetActive(false);
    auto* manager = ui->AddComponent<ControllerManager>();
    manager->controllers = {stick, keys};
    ui->SetActive(true);
    // This local hides the fixture's InputSystem of the same name for the rest of the test.
    IInputController* input = ControllerManager::input.get();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->Type(), EControllerType::Joystick) << "the joystick stays the controller of record";

    struct Case {
        std::optional<engine::Vector2> stick;
        std::vector<KeyCode> keys;
        Vector3 want;
    };
    // In the second row the stick is pushed only 0.2 to the left, yet the result is {-1, 0, 0}:
    // the stick takes over completely and the held W adds nothing.
    const Case cases[] = {
        {std::nullopt, {KeyCode::W, KeyCode::D}, {1, 0, 1}},  // the keys' own sum, not normalised
        {engine::Vector2(-0.2f, 0), {KeyCode::W}, {-1, 0, 0}},
        {std::nullopt, {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        engine::Joystick::SetScriptedInput(c.stick);
        for (KeyCode k : c.keys) Input::FeedKey(k, true);
        world.Step(1 / 60.0f);
        EXPECT_EQ(input->GetDirection(), c.want);
        for (KeyCode k : c.keys) Input::FeedKey(k, false);
        world.Step(1 / 60.0f);
    }

    ui->SetActive(false);
    manager = ui->AddComponent<ControllerManager>();
    manager->controllers = {stick};
    ui->SetActive(true);
    // Type() could not settle this, since the two-controller case above reports Joystick as well;
    // the cast checks the object's actual class.
    EXPECT_NE(dynamic_cast<JoystickController*>(ControllerManager::input.get()), nullptr) << "the joystick alone otherwise";
}

// One starting state and the result expected after a single sampling window. The frame rate is
// imitated by the step length, 1 / fps seconds.
struct QualityCase {
    const char* label;
    int startPreset;
    float fps;
    int presetAfter;
    bool stillSampling;
};

TEST_F(ControllersTest, QualityIsSettledFromFiveSecondWindows) {
    // At 45 fps preset 1 moves up to 2 and sampling goes on. At 20 fps preset 2 drops straight to
    // 0 and sampling ends, while a device that began at 0 stays there and keeps sampling.
    const QualityCase cases[] = {
        {"fast device at preset 1", 1, 45, 2, true},
        {"slow device at preset 2", 2, 20, 0, false},
        {"slow device already lowest", 0, 20, 0, true},
    };
    for (const QualityCase& c : cases) {
        engine::QualitySettings::SetQualityLevel(c.startPreset);
        auto* s = engine::GameObject::Create("Settings")->AddComponent<SettingsManager>();
        // 5.3 seconds covers one five-second window with a little to spare, but not a second one;
        // at 20 fps that is about 106 steps.
        world.RunSeconds(5.3f, 1.0f / c.fps);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.presetAfter) << c.label;
        EXPECT_EQ(s->isSampling(), c.stillSampling) << c.label;
        // The old manager has to go before the next case, or it could keep sampling and change the
        // quality level that all cases share.
        engine::Object::Destroy(&s->gameObject());
        world.Step(1.0f / c.fps);
    }
}

}  // namespace
