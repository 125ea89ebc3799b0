#pragma once
#include "platform/math/Vector2.h"

namespace engine {

// One pointer (a finger, or the mouse with pointerId -1) as handed to UI handlers.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the press began
};

// Implemented by UI components that react to presses. The event system finds the handler
// on the pressed object or its nearest ancestor; drags and the release go to the handler
// that took the press, wherever the pointer has moved.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
};

}  // namespace engine
