/*
 * Feeds simulated touches to one on-screen stick and checks the direction it reports, where its
 * base sits and how far its handle travels. A test sets the stick's public fields first, then
 * calls Start(), then sends touches through the fixture's Touch(), which also steps a frame. The
 * radius is 100 pixels, so a touch's offset from the base centre divided by 100 is the raw
 * deflection.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// A 600x400 touch area with a base of radius 100 centred at (300, 200) and its handle.
class JoystickTest : public engine::testing::UiFixture {
protected:
    JoystickTest() {
        GameObject* area = Place<Image, Joystick>("Joystick", canvasObject, {300, 200}, {600, 400});
        stick = area->GetComponent<Joystick>();
        GameObject* base = Place<Image>("Background", area, kCentre, {200, 200});
        GameObject* knob = GameObject::Create("Handle");
        knob->transform().SetParent(&base->transform(), false);
        auto* h = knob->AddComponent<RectTransform>();
        h->sizeDelta = {50, 50};
        stick->background = base->GetComponent<RectTransform>();
        stick->handle = h;
    }
    // Runs one frame with the fields the test has set, so set them before this call; a Floating
    // stick has hidden its base by the time it returns.
    void Start() { world.Step(kFrame); }
    Vector2 BaseCentre() const { return stick->background->GetScreenRect().center(); }

    static constexpr Vector2 kCentre{300, 200};
    Joystick* stick;
};

TEST_F(JoystickTest, FixedStickScalesByRadiusClampsAndHonoursDeadZone) {
    stick->deadZone = 0.2f;
    Start();
    Touch(0, TouchPhase::Began, kCentre + Vector2(50, 0));
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);

    Touch(0, TouchPhase::Moved, kCentre + Vector2(250, 0));  // beyond range
    EXPECT_EQ(stick->Direction(), Vector2(1, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2(100, 0));

    // The deflection is (0.1, 0.1), length about 0.14, which is below the dead zone of 0.2.
    Touch(0, TouchPhase::Moved, kCentre + Vector2(10, 10));  // inside the dead zone
    EXPECT_EQ(stick->Direction(), Vector2::zero);

    // The length here is 0.5. Rescaling the range outside the dead zone would turn it into (0.5 -
    // 0.2) / 0.8 = 0.375, so this case pins that the value is passed on unscaled.
    Touch(0, TouchPhase::Moved, kCentre + Vector2(-30, 40));  // just outside: raw value
    EXPECT_EQ(stick->Direction(), Vector2(-0.3f, 0.4f));

    Touch(0, TouchPhase::Ended, kCentre + Vector2(-30, 40));
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2::zero);
    EXPECT_EQ(BaseCentre(), kCentre);
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
}

TEST_F(JoystickTest, FloatingBaseJumpsToTheTouchAndHidesOnRelease) {
    stick->joystickType = JoystickType::Floating;
    stick->handleRange = 0.5f;
    Start();
    EXPECT_FALSE(stick->background->gameObject().activeSelf());

    Touch(0, TouchPhase::Began, {500, 150});
    EXPECT_TRUE(stick->background->gameObject().activeSelf());
    EXPECT_EQ(BaseCentre(), Vector2(500, 150));
    EXPECT_EQ(stick->Direction(), Vector2::zero);

    // 60 pixels over the radius of 100 give 0.6. handleRange shortens only the handle's travel; if
    // it scaled the input too, 60 / 50 would clamp to 1.
    Touch(0, TouchPhase::Moved, {560, 150});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_EQ(stick->handle->anchoredPosition, Vector2(30, 0));  // 0.6 x radius x handleRange

    Touch(0, TouchPhase::Ended, {560, 150});
    EXPECT_EQ(stick->Direction(), Vector2::zero);
    EXPECT_EQ(BaseCentre(), kCentre);
    EXPECT_FALSE(stick->background->gameObject().activeSelf());
}

TEST_F(JoystickTest, DynamicBaseFollowsPastTheMoveThreshold) {
    stick->joystickType = JoystickType::Dynamic;
    Start();
    Touch(0, TouchPhase::Began, {200, 200});
    // The touch is 300 pixels from the base, 200 more than the threshold allows, so the base moves
    // 200 pixels to x = 400 and the touch ends up exactly one radius away.
    Touch(0, TouchPhase::Moved, {500, 200});  // three radii out, threshold one
    EXPECT_EQ(BaseCentre(), Vector2(400, 200));
    EXPECT_EQ(stick->Direction(), Vector2(1, 0));
    Touch(0, TouchPhase::Moved, {450, 200});  // now half a radius from the moved base
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
}

TEST_F(JoystickTest, SnappingAndAxisOptions) {
    struct Case {
        AxisOptions axes;
        Vector2 offset;  // from the centre, in pixels
        Vector2 expected;
    };
    // With a single axis enabled the angle no longer decides: (30, 90) gives x = 0 under Both but
    // x = 1 under Horizontal.
    const Case cases[] = {
        {AxisOptions::Both, {30, 90}, {0, 1}},      // near vertical: horizontal snaps to 0
        {AxisOptions::Both, {70, 70}, {1, 1}},      // diagonal: both full
        {AxisOptions::Both, {-90, 10}, {-1, 0}},    // near horizontal: vertical snaps to 0
        {AxisOptions::Horizontal, {30, 90}, {1, 0}},
        {AxisOptions::Vertical, {-80, -10}, {0, -1}},
    };
    stick->snapX = stick->snapY = true;
    Start();
    for (const Case& c : cases) {
        stick->axisOptions = c.axes;
        Touch(0, TouchPhase::Began, kCentre + c.offset);
        EXPECT_EQ(stick->Direction(), c.expected) << c.offset.x << "," << c.offset.y;
        // Releasing finger 0 lets the next case begin a new press with the same id.
        Touch(0, TouchPhase::Ended, kCentre);
    }
}

TEST_F(JoystickTest, ScriptedDeflectionOverridesUntilCleared) {
    Start();
    // This vector is slightly longer than 1 and comes back unclamped, with no touch down.
    Joystick::SetScriptedInput(Vector2(0.25f, -1.0f));
    EXPECT_EQ(stick->Direction(), Vector2(0.25f, -1.0f));
    Joystick::SetScriptedInput(Vector2::zero);
    EXPECT_FALSE(Joystick::scriptedInput().has_value());
    Touch(0, TouchPhase::Began, kCentre + Vector2(0, 50));
    EXPECT_EQ(stick->Direction(), Vector2(0, 0.5f));
}

}  // namespace
