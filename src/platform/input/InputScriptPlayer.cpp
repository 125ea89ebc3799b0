#include "platform/input/InputScriptPlayer.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace engine {

namespace {
// Frame times are sums of float steps; this keeps an event at 1.0 s in the frame that
// ends at 60 × 1/60 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script)
    : script_(std::move(script)), startTime_(Time::unscaledTimeAsDouble), world_(&World::current()) {
    Joystick::SetScriptedInput(std::nullopt);
    world_->AddSystem(this);
}

InputScriptPlayer::~InputScriptPlayer() {
    if (World::instance() == world_) world_->RemoveSystem(this);
}

void InputScriptPlayer::FrameStart() {
    const double now = Time::unscaledTimeAsDouble - startTime_ + kTimeSlack;
    bool any = false;
    while (next_ < script_.events.size() && script_.events[next_].time <= now) {
        const InputEvent& e = script_.events[next_++];
        Apply(e);
        any = true;
        if (onEvent) onEvent(e);
    }
    // Whether or not the input system ran before us this frame, what we fed counts now.
    if (any) Input::BeginFrame();
}

void InputScriptPlayer::Apply(const InputEvent& e) const {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            Input::FeedTouch(e.id, e.phase, e.position);
            break;
        case InputEvent::Kind::Mouse:
            // Exactly as the window feeds its mouse.
            if (e.move) Input::FeedPointerMove(e.position);
            else Input::FeedPointerButton(e.id, e.down, e.position);
            break;
        case InputEvent::Kind::Key:
            Input::FeedKey(e.key, e.down);
            break;
        case InputEvent::Kind::Joystick:
            Joystick::SetScriptedInput(e.deflection);
            break;
        case InputEvent::Kind::Click: {
            GameObject* go = GameObject::Find(e.path);
            Button* button = go ? go->GetComponent<Button>() : nullptr;
            if (button) button->Click();
            else Debug::LogWarning(script_.source + ":" + std::to_string(e.line) + ": no active button at '" + e.path + "'");
            break;
        }
    }
}

}  // namespace engine
