#include "ui/UIArrow.h"

#include "core/GameManager.h"
#include "core/Utils.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "ui/PlayerView.h"

namespace game {

using engine::Vector3;

void UIArrow::Awake() {
    if (!singleton) singleton = this;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    screenCenter = Vector3(w, h, 0) * 0.5f;
    screenBounds = Vector3(screenCenter.x * screenBoundOffset, screenCenter.y * screenBoundOffset, 0);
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
        float angle = 0.0f;
        Utils::GetArrowIndicatorPositionAndAngle(screen, angle, screenCenter, screenBounds);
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
}

}  // namespace game
