#pragma once
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Enum.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class RectTransform;

FORECOURT_ENUM(JoystickType, Fixed = 0, Floating = 1, Dynamic = 2)
FORECOURT_ENUM(AxisOptions, Both = 0, Horizontal = 1, Vertical = 2)

// On-screen stick. Sits on the touch area; `background` is the base (a child) and `handle`
// the knob inside it. A press on the area starts a drag: Floating and Dynamic first move
// the base under the finger, and Dynamic keeps dragging it along once the finger is
// pulled past moveThreshold. The input is the finger's offset from the base centre in
// base radii, clamped to length 1 and zero inside deadZone; the handle sits at input ×
// radius × handleRange. Releasing zeroes the input, re-centres the handle, and for
// Floating and Dynamic puts the base back home and hides it.
class Joystick : public Behaviour, public IPointerHandler {
public:
    JoystickType joystickType = JoystickType::Fixed;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    float moveThreshold = 1.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    // Axis values in -1..1, snapped to -1, 0 or 1 on axes with snapping.
    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    Vector2 rawInput() const { return input_; }
    bool isDragging() const { return dragging_; }
    // Forgets the current deflection and re-centres the handle.
    void ResetInput();

    // A deflection that replaces every joystick's own input until changed (input scripts);
    // zero or nullopt hands control back to the touches.
    static void SetScriptedInput(std::optional<Vector2> deflection);
    static std::optional<Vector2> scriptedInput();

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void CaptureHome();
    float Snap(float value, AxisOptions axis) const;
    bool MovesBase() const { return joystickType != JoystickType::Fixed; }

    Vector2 input_;
    Vector2 home_;
    bool homeKnown_ = false;
    bool dragging_ = false;
};

}  // namespace engine
