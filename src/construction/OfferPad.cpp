/*
 * Supplies what the offer pads have in common: the cohort gate, the turn toward the camera,
 * closing the offer when the player leaves, and the celebration. Derived pads call KeepForCohort
 * before they act and Celebrate once the offer is taken up.
 */
#include "construction/OfferPad.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/sdk/QuarnKit.h"
#include "ui/UIOffer.h"

namespace game {

bool OfferPad::KeepForCohort(const std::string& cohort) {
    if (engine::QuarnKit::GetPlayerCohort() == cohort) return true;
    gameObject().SetActive(false);
    return false;
}

void OfferPad::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    // Copying the camera's forward, rather than aiming at its position, keeps the graphics
    // parallel to the screen wherever the pad stands.
    if (graphics && cam) graphics->transform().SetForward(cam->transform().forward());
}

void OfferPad::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(engine::ETag::Player)) return;
    if (UIOffer* offer = UIOffer::singleton.get()) offer->Close();
}

void OfferPad::Celebrate(const engine::Vector3& at) {
    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolDeattachFx)
        engine::Instantiate(*gm->pistolDeattachFx, at + engine::Vector3::up, engine::Quaternion::identity);
    SoundManager::Play(&SoundManager::rewardSound);
}

FORECOURT_TYPE(OfferPad, engine::Behaviour) {
    t.Field("collider", &OfferPad::collider);
    t.Field("content", &OfferPad::content);
    t.Field("graphics", &OfferPad::graphics);
}

}  // namespace game
