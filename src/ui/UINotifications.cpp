/*
 * Shows a timed banner: Open sets the text, then starts a coroutine that turns the panel on, waits
 * and turns it off again, while the sound and the haptic go out at once.
 */
#include "ui/UINotifications.h"

#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void UINotifications::Awake() {
    if (!singleton) singleton = this;
}

void UINotifications::Open(const std::string& message, int duration) {
    if (textMessage) textMessage->text = message;
    // Open does not wait for the timer, so its caller carries on right away.
    StartCoroutine(ShowFor(duration));
    SoundManager::Play(&SoundManager::notificationSound);
    Vibration::Success();
}

engine::Coroutine UINotifications::ShowFor(int duration) {
    if (panel) panel->SetActive(true);
    co_await engine::WaitForSeconds{static_cast<float>(duration)};
    if (panel) panel->SetActive(false);
}

FORECOURT_TYPE(UINotifications, engine::Behaviour) {
    t.Field("panel", &UINotifications::panel);
    t.Field("textMessage", &UINotifications::textMessage);
}

}  // namespace game
