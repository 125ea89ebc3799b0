#pragma once
#include "platform/core/World.h"

namespace engine {

// Joins the current world so that fed input reaches each frame before its first
// FixedUpdate. Create one next to the World (the app, the headless runner, a test); it
// starts from blank input (no scripted joystick deflection either) and leaves the world when destroyed.
class InputSystem final : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void FrameStart() override;

private:
    World* world_;
};

}  // namespace engine
