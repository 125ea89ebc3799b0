#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws. With raycastTarget it also catches the pointer, which both
// blocks the world behind it and routes presses to the nearest handler above it.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on: the nearest one among its ancestors.
    Canvas* canvas() const;
};

}  // namespace engine
