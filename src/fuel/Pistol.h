#pragma once
#include "platform/core/Behaviour.h"
#include "platform/fx/Rope.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystemRenderer.h"

namespace game {

class BaseVehicle;
class IPumpLocationEntity;
class Pump;

// A pump's nozzle on its hose. It hangs on the pump, sits in a carrier's hand, or is plugged
// into a vehicle's filler point; the hose simulation is switched off a moment after it is
// hung back, since nothing moves it there.
class Pistol : public engine::Behaviour {
public:
    engine::Ref<Pump> pump;
    engine::Ref<engine::ParticleSystemRenderer> particleRenderer;  // fuel stream
    float ropeDeactivationCooldown = 1.0f;  // s
    engine::Ref<BaseVehicle> currentVehicle;  // plugged into
    engine::Ref<IPumpLocationEntity> owner;   // who plugged it in
    engine::Vector3 originalScale{1, 1, 1};
    engine::Ref<engine::Rope> rope;

    void Awake() override;
    void Start() override;

    // Re-parents and resets the local transform (see ResetLocalTransform).
    void SetParent(engine::Transform* parent);
    // Zero offset under the new parent; on the pump also the original scale, the hose at rest
    // and the hose switch-off scheduled, elsewhere any pending switch-off cancelled.
    void ResetLocalTransform();
    void OnOilRelease();
    void EnableRope();

private:
    void ScheduleRopeOff();
    void DeactivateRope();
};

}  // namespace game
