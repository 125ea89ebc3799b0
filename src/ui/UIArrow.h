#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The arrow at the screen edge that points at the guidance target while it is off screen.
// The target lives in the level cache (build spots and the station write it there), so it
// is read from there every frame and survives restarts; (0, 0, 0) means no target.
class UIArrow : public engine::Behaviour {
public:
    static inline engine::Ref<UIArrow> singleton;

    engine::Ref<engine::Image> image;
    float screenBoundOffset = 0.9f;
    engine::Vector3 screenCenter;
    engine::Vector3 screenBounds;
    engine::Vector3 target;
    // The world marker (an Arrow) set over the target while there is one.
    engine::Ref<engine::GameObject> marker;
    // HUD pieces the arrow stays clear of: each one that shows moves in the screen edge it
    // sits against, so the arrow runs along the free middle instead of over a button.
    std::vector<engine::Ref<engine::GameObject>> keepClear;
    // Pixels along the bottom edge that the banner takes.
    float reservedBottom = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void SetTarget(const engine::Vector3& target);
    static void ClearTarget() { SetTarget(engine::Vector3::zero); }
    void LoadTarget();
    // Whether the arrow is drawn this frame.
    bool IsShown() const { return image && image->enabled(); }

    // The rectangle the arrow's centre runs along: the reduced screen rectangle, pulled in
    // from the HUD pieces that show.
    void FreeBounds(engine::Vector3& centre, engine::Vector3& bounds);

private:
    void FitScreen();
    int fittedWidth_ = 0, fittedHeight_ = 0;

    // The HUD seldom changes while the arrow shows, so its widgets are listed once per
    // hierarchy change and the bounds are worked out again only when something they are made
    // from differs from last time: a widget shown or hidden, a rectangle's fields, the screen.
    struct Widget {
        engine::Ref<engine::Graphic> graphic;
        engine::Ref<engine::RectTransform> rect;
        size_t piece;  // index into keepClear
    };
    struct Layout {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    void ListWidgets();
    // Whether the bounds kept are still the answer; notes what they are made from.
    bool Unchanged();
    void WorkOutBounds(engine::Vector3& centre, engine::Vector3& bounds) const;
    uint64_t listedAt_ = 0;  // World::hierarchyChanges; 0 = not listed
    std::vector<engine::GameObject*> listedPieces_;
    std::vector<Widget> widgets_;
    // Every rectangle the widgets' screen rectangles are made from, their parents' included.
    std::vector<engine::Ref<engine::RectTransform>> rects_;
    engine::Ref<engine::RectTransform> ownRect_;
    bool hadOwnRect_ = false;
    // What the kept bounds were worked out from.
    std::vector<Layout> seenLayouts_;
    std::vector<uint8_t> seenShown_;
    float seenInputs_[11] = {};
    bool haveBounds_ = false;
    engine::Vector3 keptCentre_, keptBounds_;
};

}  // namespace game
