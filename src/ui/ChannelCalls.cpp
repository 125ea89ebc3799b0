/*
 * Forwards the windows' ad, message, tip and event calls to the one VexorManager, which is looked
 * up afresh on each call. With no manager present a call is dropped, except the readiness check,
 * which hides the object it was given.
 */
#include "ui/ChannelCalls.h"

#include "monetization/VexorManager.h"
#include "platform/core/GameObject.h"

namespace game {

namespace {
VexorManager* Facade() { return VexorManager::instance.get(); }
}  // namespace

void ChannelCalls::OnShowAd(const std::string& placement, engine::Function<void()> onSuccess) {
    // Without a manager onSuccess is discarded uncalled, so work that must happen either way does
    // not belong in it.
    if (VexorManager* v = Facade()) v->OnShowAd(placement, std::move(onSuccess));
}

void ChannelCalls::CheckAdReady(const std::string& placement, engine::GameObject* object) {
    if (!object) return;
    if (VexorManager* v = Facade())
        v->CheckAdReady(placement, object);
    else
        object->SetActive(false);
}

void ChannelCalls::OnShowAdPlaque(const std::string& placement) {
    // The scene index is filled in here, so callers pass only a placement.
    if (VexorManager* v = Facade()) v->OnShowAdPlaque(placement, VexorManager::ActiveSceneIndex());
}

void ChannelCalls::OnTjCustom(const std::string& event, const std::string& key, const std::string& value) {
    if (VexorManager* v = Facade()) v->OnTjCustom(event, key, value);
}

void ChannelCalls::OnShowMSG(const std::string& placement) {
    if (VexorManager* v = Facade()) v->OnShowMSG(placement);
}

void ChannelCalls::OnHideMSG(const std::string& placement) {
    if (VexorManager* v = Facade()) v->OnHideMSG(placement);
}

void ChannelCalls::ShowTip(const std::string& tip) {
    if (VexorManager* v = Facade()) v->ShowTip(tip);
}

}  // namespace game
