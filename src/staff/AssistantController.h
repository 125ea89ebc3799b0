#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace game {

class Assistant;

// Walks its assistant to the target its kind chooses on a repeating timer, at the speed of
// its traits, the level's upgrades and the rewarded speed boost.
class AssistantController : public engine::Behaviour {
public:
    engine::Ref<Assistant> assistant;
    float extraSpeed = 4.0f;  // base speed of an extra assistant
    engine::Ref<engine::Transform> destination;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    void SetDestination(engine::Transform* target);
    // Turns about the vertical axis toward position, a little every physics step.
    void LookAt(const engine::Vector3& position);
    void OnChangeSpeed();
    virtual void ChooseTarget() {}

    float chooseInterval() const { return chooseInterval_; }
    float speedFactor() const { return fillUpLerpDuration; }

protected:
    // Base speed of a hired assistant of this kind, from the level's upgrades.
    virtual float HiredSpeed() const { return 0.0f; }
    // Standing at home when there is nothing to do.
    void GoHome();

private:
    bool CanRefreshCollider() const;

    float lastSetDestinationTime = 0.0f;
    float lastSetDestinationCooldown = 0.5f;
    float colliderUpdateInterval = 1.0f;
    float nextColliderUpdateTime = 0.0f;
    float fillUpLerpDuration = 1.0f;
    float chooseInterval_ = 0.0f;
};

}  // namespace game
