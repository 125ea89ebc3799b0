#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

// Root of a screen-space overlay UI. Canvases with a higher sortingOrder draw, and take
// pointer hits, above lower ones; equal orders stack in hierarchy order.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // Size of the screen the overlay covers. Until the engine has a Screen service the
    // front end sets this when its window size changes; everything in the UI reads it here.
    static inline Vector2 screenSize{1280.0f, 720.0f};
    static Rect ScreenRect() { return {0.0f, 0.0f, screenSize.x, screenSize.y}; }
};

}  // namespace engine
