#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

class Bank;

// The car wash: brushes and water run while a car stands inside; washed cars pay its bank.
// It stays closed until its build spot calls Activate, and the level cache remembers that.
class Washer : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::GameObject>> water;  // shown only while washing
    engine::Ref<Bank> bank;
    // Spun about their own vertical while washing, so the brushes visibly turn.
    std::vector<engine::Ref<engine::Transform>> brushes;
    float brushTurningSpeed = 360.0f;  // degrees per s
    bool isOccupied = false;

    void Update() override;
    void Activate();
    // Whether the level this wash belongs to has opened it.
    static bool IsActive();
};

}  // namespace game
