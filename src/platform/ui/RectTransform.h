#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"

namespace engine {

// Layout of a UI object, kept beside its Transform. The rectangle is placed inside the
// parent's rectangle (the nearest ancestor with a RectTransform), or the screen for a root
// or a canvas object: the anchors pick a region of the parent as fractions, sizeDelta is
// added to that region's size, and anchoredPosition moves the pivot from its place between
// the anchors.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Where this rectangle lies on the screen, in pixels.
    Rect GetScreenRect() const;
    // The rectangle this one is laid out in.
    Rect GetParentRect() const;
    // Where this rectangle lies inside `parent` (ignoring a canvas of its own).
    Rect LayOutIn(const Rect& parent) const;
    // Screen point of the pivot; setting it moves anchoredPosition.
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 screenPoint);

    RectTransform* parentRect() const;

private:
    // Layout runs every frame but the chain of rectangles above rarely changes, so the
    // answer of the walk up is kept until the hierarchy changes or either object is destroyed.
    struct Link {
        uint64_t at = 0;  // World::hierarchyChanges when found; 0 = never
        Ref<RectTransform> parent;
        Ref<Canvas> canvas;  // this object's own canvas
        bool hasParent = false, isCanvas = false;
    };
    const Link& Linked() const;
    mutable Link link_;
};

}  // namespace engine
