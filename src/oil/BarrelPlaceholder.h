#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace game {

// A flying barrel: homes in on its destination, or is launched at it ballistically, and runs
// its callback once on arrival. Drop-off places are the same type, standing still.
class BarrelPlaceholder : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Rigidbody> rigidbody;
    float destinationThreshold = 1.0f;
    float angle = 60.0f;  // launch elevation, degrees
    engine::Ref<engine::Transform> destination;
    // Handed the barrel that arrived, so a callback keeps little of its own and fits inside
    // the function object instead of on the heap.
    std::function<void(BarrelPlaceholder& arrived)> callback;
    // The drop-off place a thrown barrel left from.
    engine::Ref<BarrelPlaceholder> origin;
    bool isFiredAt = false;
    bool isOwnedByAssistant = false;  // on a drop-off place: who dropped the barrel lying here

    void FixedUpdate() override;
    void FireAtPoint(const engine::Vector3& point);
    engine::Vector3 BallisticVelocity(const engine::Vector3& point) const;

    // A new flying barrel from the level's template; null without one.
    static BarrelPlaceholder* Spawn(const engine::Vector3& at, const engine::Quaternion& rotation,
                                    engine::Transform& destination, float threshold);
    static constexpr float homingSpeed = 8.0f;
    static constexpr float turnSpeed = 200.0f;
    static constexpr float floorHeight = -1.0f;

private:
    bool flying_ = false;  // was sent somewhere: a drop-off place never is
};

}  // namespace game
