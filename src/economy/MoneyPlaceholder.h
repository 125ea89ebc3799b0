#pragma once
#include <functional>

#include "core/IPoolable.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace game {

class Bank;

// A bill that carries a deposit to a destination and pays it in, or runs a callback, when it
// arrives.
class MoneyPlaceholder : public engine::Behaviour, public IPoolable {
public:
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Transform> destination;
    std::function<void()> callback;
    // A bank's deposit: credited, and its slot shown, on arrival. Plain fields, since a
    // callback capturing all three would not fit std::function's buffer and allocate.
    engine::Ref<Bank> bank;
    engine::Ref<engine::Renderer> slotShown;
    float amount = 0.0f;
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
