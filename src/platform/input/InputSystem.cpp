#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace engine {

InputSystem::InputSystem() : world_(&World::current()) {
    Input::Reset();
    world_->AddSystem(this);
}

InputSystem::~InputSystem() {
    if (World::instance() == world_) world_->RemoveSystem(this);
}

void InputSystem::FrameStart() { Input::BeginFrame(); }

}  // namespace engine
