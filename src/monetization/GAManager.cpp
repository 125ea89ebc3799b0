#include "monetization/GAManager.h"

#include <thread>

#include "platform/core/Debug.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/Analytics.h"

namespace game {

void GAManager::Start() {
    engine::Analytics::Initialize();
    const std::thread::id gameThread = std::this_thread::get_id();
    subscription_ = engine::Debug::logMessageReceived.Subscribe(
        [gameThread](const std::string&, const std::string&, engine::LogType type) {
            // The SDK stand-ins are game-thread only; a line from elsewhere is not worth a race.
            if (std::this_thread::get_id() != gameThread) return;
            if (type == engine::LogType::Error || type == engine::LogType::Exception)
                engine::Analytics::NewDesignEvent(kExceptionEvent);
        });
}

void GAManager::OnDestroy() {
    if (subscription_) engine::Debug::logMessageReceived.Unsubscribe(subscription_);
    subscription_ = 0;
}

FORECOURT_TYPE(GAManager, engine::Behaviour) {}

}  // namespace game
