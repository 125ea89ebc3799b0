/*
 * Each frame Update reads the target from the level cache, places the marker on it and, when the
 * target is off screen, puts the arrow along the edge of a free rectangle, turned to match.
 * FreeBounds supplies that rectangle: Unchanged compares what it depends on with the values seen
 * last time, and WorkOutBounds runs only when something differs. WorkOutBounds needs Unchanged to
 * have gone first, because it reads the widget list, marks and inputs noted there. Those lists
 * refer to each other by index, so ListWidgets rebuilds them together.
 */
#include "ui/UIArrow.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/GameManager.h"
#include "core/Utils.h"
#include "persistence/Profile.h"
#include "platform/core/ReserveAhead.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/PlayerView.h"

namespace game {

using engine::Vector3;

void UIArrow::Awake() {
    if (!singleton) singleton = this;
    FitScreen();
}

// A desktop window can be resized (or go fullscreen), so the bounds follow the screen.
void UIArrow::FitScreen() {
    fittedWidth_ = engine::Screen::width;
    fittedHeight_ = engine::Screen::height;
    const float w = static_cast<float>(fittedWidth_), h = static_cast<float>(fittedHeight_);
    screenCenter = Vector3(w, h, 0) * 0.5f;
    // These are half extents, not a size: on a 1920 by 1080 screen with the default 0.9 the centre
    // is (960, 540) and the bounds are (864, 486), which leaves 96 px at the sides and 54 px at
    // the top and bottom.
    screenBounds = Vector3(screenCenter.x * screenBoundOffset, screenCenter.y * screenBoundOffset, 0);
}

// Rebuilds the listing from scratch: first the widgets, piece by piece in keepClear order, then
// for each widget the chain of rectangles up to the screen. Clearing haveBounds_ at the end forces
// new bounds, since the indices noted earlier belong to the old lists.
void UIArrow::ListWidgets() {
    listedAt_ = engine::World::hierarchyChanges;
    shownCounted_ = false;
    listedPieces_.clear();
    pieceStamps_.clear();
    widgets_.clear();
    rects_.clear();
    // Hidden widgets too: showing one is then a change of its flag, not of the list.
    auto below = [&](auto&& self, const engine::GameObject& go, size_t piece) -> void {
        if (go.IsDestroyed()) return;
        engine::Graphic* g = go.GetComponent<engine::Graphic>();
        engine::RectTransform* rt = go.GetComponent<engine::RectTransform>();
        if (g && rt) widgets_.push_back({&go, g, rt, piece, -1});
        for (const engine::Transform* child : go.transform().children()) self(self, child->gameObject(), piece);
    };
    for (size_t i = 0; i < keepClear.size(); ++i) {
        engine::GameObject* piece = keepClear[i].get();
        listedPieces_.push_back(piece);
        // An empty entry keeps its place with stamp 0, so the indices go on matching keepClear.
        pieceStamps_.push_back(piece ? piece->transform().subtreeStamp() : 0);
        if (piece) below(below, *piece, i);
    }
    auto inside = [&](const engine::RectTransform* r) {
        for (const engine::GameObject* piece : listedPieces_)
            if (piece && r->transform().IsChildOf(piece->transform())) return true;
        return false;
    };
    // Returns the index of a rectangle, adding it if needed, or -1 for the screen. The recursion
    // adds the parent first, so up is smaller than the entry's own index and one forward pass can
    // lay everything out. Widgets under the same parent share its entry.
    auto add = [&](auto&& self, engine::RectTransform* r) -> int {
        if (!r) return -1;
        for (size_t i = 0; i < rects_.size(); ++i)
            if (rects_[i].rect.raw() == r) return static_cast<int>(i);
        engine::RectTransform* next = r->parentRect();
        const int up = self(self, next);
        engine::Canvas* canvas = r->GetComponent<engine::Canvas>();
        // Watched are rectangles outside the pieces and those whose parent rectangle is outside or
        // absent; a link between two rectangles inside the pieces is left to the subtree stamps.
        rects_.push_back({r, up, canvas, canvas != nullptr, !inside(r) || !next || !inside(next)});
        return static_cast<int>(rects_.size() - 1);
    };
    for (Widget& w : widgets_) w.at = add(add, w.rect.get());
    ownRect_ = GetComponent<engine::RectTransform>();
    hadOwnRect_ = bool(ownRect_);
    haveBounds_ = false;
}

// Runs the cheap checks first: the pieces and their stamps, then the world counter, and the
// watched links only when that counter has moved. Success brings listedAt_ up to date, so the
// links are not walked again until the next hierarchy change.
bool UIArrow::StillListed() {
    if (listedAt_ == 0 || keepClear.size() != listedPieces_.size() || hadOwnRect_ != bool(ownRect_)) return false;
    for (size_t i = 0; i < keepClear.size(); ++i) {
        const engine::GameObject* piece = keepClear[i].get();
        if (piece != listedPieces_[i] || (piece && piece->transform().subtreeStamp() != pieceStamps_[i])) return false;
    }
    if (listedAt_ == engine::World::hierarchyChanges) return true;
    // Something changed outside the pieces: only the links that leave them can differ.
    if (!hadOwnRect_) return false;
    for (const Link& l : rects_) {
        if (!l.watched) continue;
        const engine::RectTransform* r = l.Live();
        const engine::RectTransform* up = l.up < 0 ? nullptr : rects_[static_cast<size_t>(l.up)].Live();
        // A null up can mean the screen or a listed parent that is gone; the test on l.up tells
        // them apart, or a rectangle that lost its parent would pass as unchanged.
        if (!r || (l.up >= 0 && !up) || r->parentRect() != up || (r->GetComponent<engine::Canvas>() != nullptr) != l.isCanvas)
            return false;
    }
    listedAt_ = engine::World::hierarchyChanges;
    return true;
}

// Lists the rectangles the shown widgets are laid out in and notes their fields; false when
// one of them has been destroyed since the listing.
bool UIArrow::NoteNeeded() {
    needed_.clear();
    engine::ReserveAhead(rects_.size(), needed_, mark_, seenLayouts_);
    mark_.assign(rects_.size(), 0);
    seenLayouts_.resize(rects_.size());
    for (size_t i = 0; i < widgets_.size(); ++i) {
        if (!seenShown_[i]) continue;
        // The climb stops at the first marked rectangle, because the widget that marked it has
        // already marked everything above; a shared parent is therefore listed once.
        for (int at = widgets_[i].at; at >= 0 && !mark_[static_cast<size_t>(at)]; at = rects_[static_cast<size_t>(at)].up) {
            mark_[static_cast<size_t>(at)] = 1;
            needed_.push_back(at);
        }
    }
    for (const int i : needed_) {
        const engine::RectTransform* r = rects_[static_cast<size_t>(i)].Live();
        if (!r) return false;
        seenLayouts_[static_cast<size_t>(i)] = {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
    }
    return true;
}

// The screen inputs and shown flags are noted even after a difference is found, so the next call
// compares with this frame's values and not a mix; the rectangle fields are then left to
// NoteNeeded. If a listed object turns out to be destroyed, it lists anew and starts over, and the
// cleared haveBounds_ makes that second pass answer false.
bool UIArrow::Unchanged() {
    if (!StillListed()) ListWidgets();
    bool same = haveBounds_;
    auto note = [&same](float& seen, float now) {
        // Comparing bits lets a NaN match itself instead of forcing new bounds every frame; 0 and
        // -0 count as different, which costs one extra calculation.
        if (std::memcmp(&seen, &now, sizeof now) != 0) same = false;
        seen = now;
    };
    // Half the arrow's size, taken as 36 px each way when it has no rectangle of its own.
    // WorkOutBounds reads it back as the last two entries of seenInputs_, so the order of the
    // inputs matters.
    engine::Vector2 half(36.0f, 36.0f);
    if (const engine::RectTransform* rt = ownRect_.get()) half = rt->GetScreenRect().size() * 0.5f;
    const float inputs[] = {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height),
                            reservedBottom, screenCenter.x, screenCenter.y, screenCenter.z,
                            screenBounds.x, screenBounds.y, screenBounds.z, half.x, half.y};
    static_assert(sizeof inputs == sizeof seenInputs_);
    for (size_t i = 0; i < std::size(inputs); ++i) note(seenInputs_[i], inputs[i]);
    // Whether a widget shows changes only with an object's active flag, a behaviour going live
    // or dead, a destroy or the listing: while none of the counters moved, what was seen holds.
    const uint64_t counts[] = {engine::World::hierarchyChanges, engine::World::listingChanges, engine::World::liveChanges};
    const bool recount = !shownCounted_ || std::memcmp(counts, shownCounts_, sizeof counts) != 0;
    std::memcpy(shownCounts_, counts, sizeof counts);
    shownCounted_ = true;
    // A new listing clears shownCounted_, so flags left from the old indices are read again before
    // they are relied on.
    seenShown_.resize(widgets_.size());
    // Most widgets are pooled icons lying inactive: their objects are read, not their graphics.
    for (size_t i = 0; recount && i < widgets_.size(); ++i) {
        uint8_t shown = 0;
        if (widgets_[i].object->activeInHierarchy()) {
            const engine::Graphic* g = widgets_[i].graphic.get();
            // Destroyed since it was listed: what lies below is no longer the same.
            if (!g) {
                ListWidgets();
                return Unchanged();
            }
            shown = g->isActiveAndEnabled();
        }
        if (seenShown_[i] != shown) same = false;
        seenShown_[i] = shown;
    }
    // Runs only while nothing has differed, so needed_ still belongs to this listing and to the
    // widgets now shown.
    for (size_t k = 0; same && k < needed_.size(); ++k) {
        const size_t i = static_cast<size_t>(needed_[k]);
        const engine::RectTransform* r = rects_[i].Live();
        if (!r) {
            same = false;
            break;
        }
        const Layout now{r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
        if (std::memcmp(&seenLayouts_[i], &now, sizeof now) != 0) same = false;
    }
    if (same) return true;
    if (!NoteNeeded()) {
        ListWidgets();
        return Unchanged();
    }
    return false;
}

void UIArrow::FreeBounds(Vector3& centre, Vector3& bounds) {
    // haveBounds_ is set only after the work is done; until then Unchanged cannot answer true and
    // hand out unset bounds.
    if (!Unchanged()) {
        WorkOutBounds(keptCentre_, keptBounds_);
        haveBounds_ = true;
    }
    centre = keptCentre_;
    bounds = keptBounds_;
}

void UIArrow::WorkOutBounds(Vector3& centre, Vector3& bounds) {
    // Each needed rectangle once, parents first (a rectangle is listed after its parents).
    screenRects_.resize(rects_.size());
    for (size_t i = 0; i < rects_.size(); ++i) {
        // Unmarked entries may hold rectangles from an earlier pass and must not be read;
        // NoteNeeded has marked the full chain of each shown widget.
        if (!mark_[i]) continue;
        const Link& l = rects_[i];
        screenRects_[i] = l.isCanvas ? engine::Canvas::ScreenRect()
                                     : l.rect->LayOutIn(l.up < 0 ? engine::Canvas::ScreenRect() : screenRects_[static_cast<size_t>(l.up)]);
    }
    centre = screenCenter;
    bounds = screenBounds;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    float left = 0.0f, right = w, bottom = reservedBottom, top = h;
    size_t k = 0;
    for (size_t piece = 0; piece < listedPieces_.size(); ++piece) {
        engine::Vector2 lo, hi;
        bool any = false;
        // k carries on from piece to piece without going back, which works because ListWidgets
        // appends the widgets in piece order.
        for (; k < widgets_.size() && widgets_[k].piece == piece; ++k) {
            if (!seenShown_[k]) continue;
            const engine::Rect r = screenRects_[static_cast<size_t>(widgets_[k].at)];
            lo = any ? engine::Vector2(std::min(lo.x, r.x), std::min(lo.y, r.y)) : r.min();
            hi = any ? engine::Vector2(std::max(hi.x, r.max().x), std::max(hi.y, r.max().y)) : r.max();
            any = true;
        }
        if (!any) continue;
        // It takes the edge it is nearest to; a piece wider than half the screen can only
        // take the top or the bottom, one taller than half of it only a side.
        const bool wide = hi.x - lo.x > w * 0.5f, tall = hi.y - lo.y > h * 0.5f;
        const float far = w + h;
        // Gaps to the left, right, bottom and top, in the order the branches below expect; on a
        // tie the earlier one wins. On a 1920 by 1080 screen a 200 by 100 box with its lower left
        // corner at (20, 500) has gaps 20, 1700, 500 and 480, so it takes the left edge and moves
        // it in to x = 220.
        const float gaps[4] = {wide ? far : lo.x, wide ? far : w - hi.x, tall ? far : lo.y, tall ? far : h - hi.y};
        const int side = static_cast<int>(std::min_element(gaps, gaps + 4) - gaps);
        if (side == 0) left = std::max(left, hi.x);
        else if (side == 1) right = std::min(right, lo.x);
        else if (side == 2) bottom = std::max(bottom, hi.y);
        else top = std::min(top, lo.y);
    }
    // The whole arrow stays inside, not only its centre.
    const engine::Vector2 half(seenInputs_[9], seenInputs_[10]);
    // Continuing that example with an arrow half of 36 and the default bounds, x0 is max(96, 256)
    // = 256 and x1 is min(1824, 1884) = 1824, which gives a centre of 1040 and a half width of
    // 784.
    const float x0 = std::max(screenCenter.x - screenBounds.x, left + half.x);
    const float x1 = std::min(screenCenter.x + screenBounds.x, right - half.x);
    const float y0 = std::max(screenCenter.y - screenBounds.y, bottom + half.y);
    const float y1 = std::min(screenCenter.y + screenBounds.y, top - half.y);
    // A window too small for the HUD and the arrow side by side keeps the plain rectangle.
    if (x1 > x0) {
        centre.x = (x0 + x1) * 0.5f;
        bounds.x = (x1 - x0) * 0.5f;
    }
    // Each axis is decided on its own, so a window that is too narrow but high enough still gets
    // the vertical limits.
    if (y1 > y0) {
        centre.y = (y0 + y1) * 0.5f;
        bounds.y = (y1 - y0) * 0.5f;
    }
}

void UIArrow::Start() { LoadTarget(); }

// The cache has to be written because Update reloads the target from it every frame, which would
// undo a change to the member alone. With no cache, the member is the only copy.
void UIArrow::SetTarget(const Vector3& at) {
    if (LevelCache* cache = Profile::instance().levelCache()) cache->SetArrowTarget(at.x, at.y, at.z);
    if (UIArrow* a = singleton.get()) a->target = at;
}

void UIArrow::LoadTarget() {
    if (const LevelCache* cache = Profile::instance().levelCache())
        target = Vector3(cache->arrowTargetX, cache->arrowTargetY, cache->arrowTargetZ);
}

void UIArrow::Update() {
    // Build spots write the next target into the cache as they are built.
    LoadTarget();
    const GameManager* gm = GameManager::singleton.get();
    const engine::Camera* camera = PlayerView::Camera();
    // Exactly (0, 0, 0) is the value for no target, so a real target cannot be placed at the
    // origin.
    const bool guiding = !(gm && gm->IsVictory()) && !(target == Vector3::zero);
    if (marker) {
        if (guiding) marker->transform().SetPosition(target);
        // The marker follows guiding alone, so it stays up during a tour or while the target is in
        // view, when the arrow is hidden.
        marker->SetActive(guiding);
    }
    bool draw = camera && guiding && !PlayerView::IsTraveling();
    Vector3 screen;
    if (draw) {
        screen = Utils::GetScreenPosition(*camera, target);
        draw = !Utils::IsTargetVisible(screen);
    }
    if (draw) {
        if (engine::Screen::width != fittedWidth_ || engine::Screen::height != fittedHeight_) FitScreen();
        Vector3 centre, bounds;
        FreeBounds(centre, bounds);
        float angle = 0.0f;
        // screen goes in as the target's projected point and comes back as the arrow's place. The
        // angle is in radians, so the factor below turns 1.5708 into about 90 degrees.
        Utils::GetArrowIndicatorPositionAndAngle(screen, angle, centre, bounds);
        if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetScreenPosition({screen.x, screen.y});
        transform().SetLocalEulerAngles({0, 0, angle * 57.29578f});
    }
    // Only the image is switched, so the target and marker go on being handled while the arrow is
    // hidden.
    if (image) image->SetEnabled(draw);
}

FORECOURT_TYPE(UIArrow, engine::Behaviour) {
    t.Field("image", &UIArrow::image);
    t.Field("screenBoundOffset", &UIArrow::screenBoundOffset);
    t.Field("target", &UIArrow::target);
    t.Field("marker", &UIArrow::marker);
    t.Field("keepClear", &UIArrow::keepClear);
    t.Field("reservedBottom", &UIArrow::reservedBottom).Unit("px");
}

}  // namespace game
