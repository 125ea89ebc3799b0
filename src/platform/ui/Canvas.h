#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Screen.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

// Root of a screen-space overlay UI. Canvases with a higher sortingOrder draw, and take
// pointer hits, above lower ones; equal orders stack in hierarchy order.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // The overlay covers the whole screen.
    static Rect ScreenRect() { return {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }
};

}  // namespace engine
