#pragma once
#include <functional>

#include "core/IPoolable.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// A bill that carries a deposit to a destination and runs a callback when it arrives.
class MoneyPlaceholder : public engine::Behaviour, public IPoolable {
public:
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Transform> destination;
    std::function<void()> callback;
    bool isFiredAt = false;
    float destinationThreshhold = 0.1f;

    void Awake() override;
    void FixedUpdate() override;
    void FireAtPoint(const engine::Vector3& position, float degrees);
    void PrepareForPool() override;

private:
    void BackToPool();
};

}  // namespace game
