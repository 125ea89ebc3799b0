#include "ui/ChannelCalls.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/sdk/kvel/TjManager.h"

namespace game {

void ChannelCalls::OnShowAd(const std::string& placement, std::function<void()> onSuccess) {
    engine::Kvel::ADManager::OpenAd(placement, [onSuccess = std::move(onSuccess)](engine::Kvel::ADResult r,
                                                                                  const engine::Kvel::ADParam&) {
        if (r == engine::Kvel::ADResult::Success && onSuccess) onSuccess();
    });
}

void ChannelCalls::CheckAdReady(const std::string& placement, engine::GameObject* object) {
    if (object) object->SetActive(engine::Kvel::ADManager::IsAdReady(placement));
}

void ChannelCalls::OnShowAdPlaque(const std::string& placement, int buildIndex) {
    if (engine::Kvel::ADManager::IsAdBeOpenInLevel(placement, buildIndex)) engine::Kvel::ADManager::OpenAd(placement);
}

void ChannelCalls::OnTjCustom(const std::string& event, const std::string& key, const std::string& value) {
    engine::Kvel::TjManager::TJCustomEvent(event, {{key, value}});
}

void ChannelCalls::OnShowMSG(const std::string& placement) { engine::Kvel::ADManager::OpenYsAdWhenReady({}, placement); }

void ChannelCalls::OnHideMSG(const std::string& placement) { engine::Kvel::ADManager::CloseAd(placement); }

void ChannelCalls::ShowTip(const std::string& tip) { engine::Debug::Log(tip); }

int ChannelCalls::ActiveBuildIndex() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->buildIndex : 0;
}

}  // namespace game
