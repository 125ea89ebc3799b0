/*
 * Works out where a UI rectangle lies by recursing up its chain of parent rectangles until a
 * canvas or the root, which is laid out on the screen. Linked() caches who the parent is, while
 * the rectangle is computed afresh on each call, so edited anchors or offsets count at once.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// The pivot's screen point when anchoredPosition is zero.
Vector2 AnchorReference(const RectTransform& r, const Rect& parent) {
    Vector2 lo = parent.min() + Vector2::Scale(parent.size(), r.anchorMin);
    Vector2 hi = parent.min() + Vector2::Scale(parent.size(), r.anchorMax);
    return Lerp2(lo, hi, r.pivot);
}
}  // namespace

const RectTransform::Link& RectTransform::Linked() const {
    Link& l = link_;
    // A destroyed parent or canvas reads absent at once, before the hierarchy notices.
    if (l.at == World::hierarchyChanges && l.hasParent == bool(l.parent) && l.isCanvas == bool(l.canvas)) return l;
    l.at = World::hierarchyChanges;
    l.canvas = GetComponent<Canvas>();
    l.parent = nullptr;
    // A canvas is laid out over the screen whatever its parents are.
    if (!l.canvas)
        for (Transform* t = transform().parent(); t && !l.parent; t = t->parent())
            l.parent = t->gameObject().GetComponent<RectTransform>();
    // Kept beside the Refs so that a Ref reading null later can be told apart from one that was
    // never found.
    l.isCanvas = bool(l.canvas);
    l.hasParent = bool(l.parent);
    return l;
}

RectTransform* RectTransform::parentRect() const { return Linked().parent.get(); }

Rect RectTransform::GetParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->GetScreenRect() : Canvas::ScreenRect();
}

Rect RectTransform::GetScreenRect() const {
    const Link& l = Linked();
    if (l.isCanvas) return Canvas::ScreenRect();
    return LayOutIn(l.hasParent ? l.parent->GetScreenRect() : Canvas::ScreenRect());
}

Rect RectTransform::LayOutIn(const Rect& parent) const {
    // With equal anchors the size is sizeDelta alone. Anchors 0 to 1 across a parent 1000 wide at
    // x 0, with sizeDelta.x -20, pivot 0.5 and no offset, give width 980 from x 10 to 990.
    Vector2 size = Vector2::Scale(anchorMax - anchorMin, parent.size()) + sizeDelta;
    Vector2 pivotPoint = AnchorReference(*this, parent) + anchoredPosition;
    Vector2 lo = pivotPoint - Vector2::Scale(size, pivot);
    return {lo.x, lo.y, size.x, size.y};
}

Vector2 RectTransform::screenPosition() const {
    Rect r = GetScreenRect();
    return r.min() + Vector2::Scale(r.size(), pivot);
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    // One pixel of anchoredPosition moves the pivot one screen pixel, so adding the difference is
    // enough.
    anchoredPosition += screenPoint - screenPosition();
}

FORECOURT_TYPE(RectTransform, Component) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition).Unit("px");
    t.Field("sizeDelta", &RectTransform::sizeDelta).Unit("px");
}

}  // namespace engine
