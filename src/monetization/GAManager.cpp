#include "monetization/GAManager.h"

#include <memory>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/Analytics.h"

namespace game {

void GAManager::Start() {
    engine::Analytics::Initialize();
    const std::thread::id gameThread = std::this_thread::get_id();
    engine::Ref<GAManager> self(this);
    auto handle = std::make_shared<int>(0);
    *handle = engine::Debug::logMessageReceived.Subscribe(
        [gameThread, self, handle](const std::string&, const std::string&, engine::LogType type) {
            // A world torn down without destroy hooks leaves us subscribed; drop out then.
            if (!self) {
                engine::Debug::logMessageReceived.Unsubscribe(*handle);
                return;
            }
            // The SDK stand-ins are game-thread only; a line from elsewhere is not worth a race.
            if (std::this_thread::get_id() != gameThread) return;
            if (type == engine::LogType::Error || type == engine::LogType::Exception)
                engine::Analytics::NewDesignEvent(kExceptionEvent);
        });
    subscription_ = *handle;
}

void GAManager::OnDestroy() {
    if (subscription_) engine::Debug::logMessageReceived.Unsubscribe(subscription_);
    subscription_ = 0;
}

FORECOURT_TYPE(GAManager, engine::Behaviour) {}

}  // namespace game
