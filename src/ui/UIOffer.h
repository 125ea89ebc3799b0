#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

// The offer window of the rush-hour and extra-assistant pads: a message with the offer's
// duration and an accept button that plays a rewarded video.
class UIOffer : public engine::Behaviour {
public:
    static inline engine::Ref<UIOffer> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> textDuration;
    std::function<void()> callback;

    void Awake() override;
    void Open(const std::string& message, int duration, std::function<void()> onAccepted);
    void Close();
    void ShowAd();

    // "mm:ss" of a span of `seconds`; whole hours are not shown.
    static std::string FormatDuration(int seconds);
};

}  // namespace game
