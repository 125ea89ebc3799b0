#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

class IPumpLocationEntity;
class Pump;

// Trigger at the pump where a carrier takes the nozzle, or hangs it back. It starts working
// one second after it is created so a carrier spawned on it does not grab the nozzle at once.
class PumpPlayerLocation : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> collider;
    engine::Ref<Pump> pump;
    float nextPickupTime = 0.0f;  // game time after which the trigger works

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Payout factor of a service by this carrier: 1 for the player, 1 + charm / addParmem
    // for a pump assistant.
    static float ServiceMultiplier(const IPumpLocationEntity& entity);
    // The charm of an assistant carrier; the staff code installs it (no charm without it).
    static inline std::function<int(const IPumpLocationEntity&)> assistantCharm;
};

}  // namespace game
