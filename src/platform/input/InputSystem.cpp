/*
 * Blanks the input state, joins the current World and applies queued input at each FrameStart
 * until destroyed.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

namespace engine {

InputSystem::InputSystem() : world_(&World::current()) {
    Input::Reset();
    Joystick::SetScriptedInput(std::nullopt);
    world_->AddSystem(this);
}

InputSystem::~InputSystem() {
    // The World may have been replaced by now, so the pointer is compared before it is used.
    if (World::instance() == world_) world_->RemoveSystem(this);
}

void InputSystem::FrameStart() { Input::BeginFrame(); }

}  // namespace engine
