#pragma once
#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

// A pad that opens a window while the player stands on it, and shows its tour the first
// time it is active.
class WindowPadArea : public engine::Behaviour {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual ECameraTravelType Travel() const = 0;
    virtual void OpenWindow() = 0;
    virtual void CloseWindow() = 0;
};

// True for the player's own colliders.
bool IsPlayerCollider(const engine::Collider& other);

}  // namespace game
