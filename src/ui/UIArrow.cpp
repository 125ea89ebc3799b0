#include "ui/UIArrow.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Utils.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/PlayerView.h"

namespace game {

using engine::Vector3;

namespace {

// Grows `box` (lo, hi corners) by the widgets of `go` and its children that are drawn.
void AddShownArea(const engine::GameObject& go, engine::Vector2& lo, engine::Vector2& hi, bool& any) {
    if (!go.activeInHierarchy()) return;
    const engine::Graphic* g = go.GetComponent<engine::Graphic>();
    const engine::RectTransform* rt = go.GetComponent<engine::RectTransform>();
    if (g && rt && g->isActiveAndEnabled()) {
        const engine::Rect r = rt->GetScreenRect();
        lo = any ? engine::Vector2(std::min(lo.x, r.x), std::min(lo.y, r.y)) : r.min();
        hi = any ? engine::Vector2(std::max(hi.x, r.max().x), std::max(hi.y, r.max().y)) : r.max();
        any = true;
    }
    for (const engine::Transform* child : go.transform().children()) AddShownArea(child->gameObject(), lo, hi, any);
}

}  // namespace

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
    screenBounds = Vector3(screenCenter.x * screenBoundOffset, screenCenter.y * screenBoundOffset, 0);
}

void UIArrow::FreeBounds(Vector3& centre, Vector3& bounds) const {
    centre = screenCenter;
    bounds = screenBounds;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    float left = 0.0f, right = w, bottom = reservedBottom, top = h;
    for (const engine::Ref<engine::GameObject>& piece : keepClear) {
        engine::Vector2 lo, hi;
        bool any = false;
        if (piece) AddShownArea(*piece, lo, hi, any);
        if (!any) continue;
        // It takes the edge it is nearest to; a piece wider than half the screen can only
        // take the top or the bottom, one taller than half of it only a side.
        const bool wide = hi.x - lo.x > w * 0.5f, tall = hi.y - lo.y > h * 0.5f;
        const float far = w + h;
        const float gaps[4] = {wide ? far : lo.x, wide ? far : w - hi.x, tall ? far : lo.y, tall ? far : h - hi.y};
        const int side = static_cast<int>(std::min_element(gaps, gaps + 4) - gaps);
        if (side == 0) left = std::max(left, hi.x);
        else if (side == 1) right = std::min(right, lo.x);
        else if (side == 2) bottom = std::max(bottom, hi.y);
        else top = std::min(top, lo.y);
    }
    // The whole arrow stays inside, not only its centre.
    engine::Vector2 half(36.0f, 36.0f);
    if (const auto* rt = GetComponent<engine::RectTransform>()) half = rt->GetScreenRect().size() * 0.5f;
    const float x0 = std::max(screenCenter.x - screenBounds.x, left + half.x);
    const float x1 = std::min(screenCenter.x + screenBounds.x, right - half.x);
    const float y0 = std::max(screenCenter.y - screenBounds.y, bottom + half.y);
    const float y1 = std::min(screenCenter.y + screenBounds.y, top - half.y);
    // A window too small for the HUD and the arrow side by side keeps the plain rectangle.
    if (x1 > x0) {
        centre.x = (x0 + x1) * 0.5f;
        bounds.x = (x1 - x0) * 0.5f;
    }
    if (y1 > y0) {
        centre.y = (y0 + y1) * 0.5f;
        bounds.y = (y1 - y0) * 0.5f;
    }
}

void UIArrow::Start() { LoadTarget(); }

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
    const bool guiding = !(gm && gm->IsVictory()) && !(target == Vector3::zero);
    if (marker) {
        if (guiding) marker->transform().SetPosition(target);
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
        Utils::GetArrowIndicatorPositionAndAngle(screen, angle, centre, bounds);
        if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetScreenPosition({screen.x, screen.y});
        transform().SetLocalEulerAngles({0, 0, angle * 57.29578f});
    }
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
