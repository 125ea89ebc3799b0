#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

// A banner shown for a few seconds, with the notification sound and a success haptic.
class UINotifications : public engine::Behaviour {
public:
    static inline engine::Ref<UINotifications> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> textMessage;

    void Awake() override;
    // A later notification replaces the text; each one still hides the panel when its own
    // time is up.
    void Open(const std::string& message, int duration);

private:
    engine::Coroutine ShowFor(int duration);
};

}  // namespace game
