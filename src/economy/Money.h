#pragma once
#include "core/IPoolable.h"
#include "core/TurnCache.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// A loose bill: lies where it lands until the player comes near or two seconds pass, then flies
// to the player and is credited.
class Money : public engine::Behaviour, public IPoolable {
public:
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
    float degreesPerSecond = 15.0f;
    int value = 0;

    void Awake() override;
    void FixedUpdate() override;
    void FireAtPoint(const engine::Vector3& position);
    void PrepareForPool() override;

    static constexpr float magnetDistance = 2.5f;
    static constexpr float collectDistance = 0.2f;
    static constexpr float maxLieTime = 2.0f;

private:
    void Collect();
    engine::Vector3 lastPosition{0, 0, 0};
    float time = 0.0f;
    TurnCache spin_;
    int spinHint_ = -1;
};

}  // namespace game
