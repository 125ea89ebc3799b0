/*
 * Turns a drag on the touch area into a stick deflection and reads it back per axis. OnPointerDown
 * places the base and hands over to OnDrag, which stores input_ and moves the handle; OnPointerUp
 * undoes both. Horizontal and Vertical read input_ through Snap, unless a scripted deflection
 * shared by all joysticks is set.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
std::optional<Vector2> scripted;

float SignOrZero(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
}  // namespace

void Joystick::SetScriptedInput(std::optional<Vector2> deflection) {
    if (deflection && *deflection == Vector2::zero) deflection.reset();
    scripted = deflection;
}

std::optional<Vector2> Joystick::scriptedInput() { return scripted; }

// Records the base's resting position once, before the first press moves it; later calls keep that
// value.
void Joystick::CaptureHome() {
    if (homeKnown_ || !background) return;
    home_ = background->anchoredPosition;
    homeKnown_ = true;
}

void Joystick::Start() {
    CaptureHome();
    // A drag already under way keeps its base visible.
    if (MovesBase() && background && !dragging_) background->gameObject().SetActive(false);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    CaptureHome();
    dragging_ = true;
    if (MovesBase() && background) {
        background->gameObject().SetActive(true);
        background->SetScreenPosition(e.position);
    }
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !background) return;
    Rect base = background->GetScreenRect();
    Vector2 radius = base.size() * 0.5f;
    // Avoids dividing by zero for a base with no area.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    Vector2 offset = e.position - base.center();
    Vector2 in{offset.x / radius.x, offset.y / radius.y};
    // Dropped before the length is taken, so the dead zone, the follow and the clamp see only the
    // allowed axis.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) in.x = 0.0f;

    float length = in.magnitude();
    Vector2 dir = in.normalized();
    // Moves the base by the excess only: at length 1.5 with moveThreshold 1 and radius 100, it
    // shifts 50 towards the finger.
    if (joystickType == JoystickType::Dynamic && length > moveThreshold)
        background->anchoredPosition += Vector2::Scale(dir * (length - moveThreshold), radius);
    // The dead zone cuts without rescaling: with deadZone 0.2, a length of 0.3 stays 0.3.
    if (length <= deadZone) in = Vector2::zero;
    else if (length > 1.0f) in = dir;
    input_ = in;
    if (handle) handle->anchoredPosition = Vector2::Scale(input_, radius) * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData&) {
    dragging_ = false;
    ResetInput();
    if (MovesBase() && background) {
        background->anchoredPosition = home_;
        background->gameObject().SetActive(false);
    }
}

void Joystick::OnDisable() {
    // EventSystem sends no release to a disabled handler, so the drag has to be ended here.
    if (dragging_) OnPointerUp({});
}

void Joystick::ResetInput() {
    input_ = Vector2::zero;
    if (handle) handle->anchoredPosition = Vector2::zero;
}

// Snapping in both-axes mode looks at the stick's angle, so a near-vertical push does not
// also snap the horizontal axis to full.
float Joystick::Snap(float value, AxisOptions axis) const {
    if (value == 0.0f) return 0.0f;
    if (axisOptions == AxisOptions::Both) {
        float len = input_.magnitude();
        // Degrees away from straight up: 0 is up, 90 sideways, 180 down. The clamp keeps rounding
        // from pushing acos out of its domain.
        float angle = len > 0.0f ? std::acos(Mathf::Clamp(input_.y / len, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
        // Input (0.3, 0.9) is about 18 degrees, so horizontal snaps to 0 and vertical to 1; at 45
        // degrees both snap to 1.
        if (axis == AxisOptions::Horizontal && (angle < 22.5f || angle > 157.5f)) return 0.0f;
        if (axis == AxisOptions::Vertical && angle > 67.5f && angle < 112.5f) return 0.0f;
    }
    return SignOrZero(value);
}

float Joystick::Horizontal() const {
    // Scripted values skip snapping and are returned as set.
    if (scripted) return scripted->x;
    return snapX ? Snap(input_.x, AxisOptions::Horizontal) : input_.x;
}

float Joystick::Vertical() const {
    if (scripted) return scripted->y;
    return snapY ? Snap(input_.y, AxisOptions::Vertical) : input_.y;
}

FORECOURT_TYPE(Joystick, Behaviour) {
    t.Field("joystickType", &Joystick::joystickType);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("moveThreshold", &Joystick::moveThreshold);
    t.Field("axisOptions", &Joystick::axisOptions);
    t.Field("snapX", &Joystick::snapX);
    t.Field("snapY", &Joystick::snapY);
    t.Field("background", &Joystick::background);
    t.Field("handle", &Joystick::handle);
    t.Method("ResetInput", &Joystick::ResetInput);
}

}  // namespace engine
