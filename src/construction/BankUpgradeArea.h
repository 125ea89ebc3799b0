#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

class Bank;

// The pad of one bank: the bank window opens only after the player has stood on it for a
// moment, so walking across it to collect the cash does not pop the window.
class BankUpgradeArea : public engine::Behaviour {
public:
    static constexpr float OpenDelay = 0.7f;

    engine::Ref<Bank> bank;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Coroutine OpenAfterDelay();
    bool isPlayerWithinArea = false;
};

}  // namespace game
