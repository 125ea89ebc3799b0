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

    // The HUD seldom changes while the arrow shows, so its widgets are listed until the
    // pieces' subtrees change, and the bounds are worked out again only when something they
    // are made from differs from last time: a widget shown or hidden, the fields of a rectangle
    // a shown widget is laid out in, the screen, the arrow's size.
    struct Widget {
        // Freed only after it leaves the piece, which changes the piece's stamp.
        const engine::GameObject* object;
        engine::Ref<engine::Graphic> graphic;
        engine::Ref<engine::RectTransform> rect;
        size_t piece;  // index into keepClear
        int at;        // its rectangle in rects_
    };
    // A rectangle some widget is laid out in, and the one it is laid out in (-1: the screen).
    struct Link {
        engine::Ref<engine::RectTransform> rect;
        int up;
        engine::Ref<engine::Canvas> canvas;
        bool isCanvas;
        // The walk up from here leaves the pieces, so a change elsewhere can alter it.
        bool watched;
        // Still what it was listed as: a destroyed rectangle or canvas reads absent at once.
        const engine::RectTransform* Live() const { return isCanvas == bool(canvas) ? rect.get() : nullptr; }
    };
    struct Layout {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    void ListWidgets();
    bool StillListed();
    // Whether the bounds kept are still the answer; notes what they are made from.
    bool Unchanged();
    bool NoteNeeded();
    void WorkOutBounds(engine::Vector3& centre, engine::Vector3& bounds);
    uint64_t listedAt_ = 0;  // World::hierarchyChanges when last checked; 0 = not listed
    std::vector<engine::GameObject*> listedPieces_;
    std::vector<uint64_t> pieceStamps_;
    std::vector<Widget> widgets_;
    std::vector<Link> rects_;
    engine::Ref<engine::RectTransform> ownRect_;
    bool hadOwnRect_ = false;
    // What the kept bounds were worked out from.
    std::vector<int> needed_;  // rects_ that shown widgets are laid out in
    std::vector<uint8_t> mark_;
    std::vector<engine::Rect> screenRects_;  // by rects_ index, while working out
    std::vector<Layout> seenLayouts_;  // by rects_ index, for the needed ones
    std::vector<uint8_t> seenShown_;
    // The world's change counters when seenShown_ was last read; cleared by a new listing.
    uint64_t shownCounts_[3] = {};
    bool shownCounted_ = false;
    float seenInputs_[11] = {};
    bool haveBounds_ = false;
    engine::Vector3 keptCentre_, keptBounds_;
};

}  // namespace game
