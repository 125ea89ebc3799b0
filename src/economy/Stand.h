#pragma once
#include "economy/Bank.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// The lemonade stand by the road: every vehicle driving past pays into its bank.
class Stand : public engine::Behaviour {
public:
    engine::Ref<Bank> bank;
    int cashAmountPerCharge = 5;

    // Pays the stand's bank on behalf of the passing object, in bills that start from it.
    void SpawnMoney(engine::GameObject* customer);
};

}  // namespace game
