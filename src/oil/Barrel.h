#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace game {

// A place on the barrel pile: empty, reserved by a barrel in flight, or holding a barrel a
// carrier picks up by walking into it.
class Barrel : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> graphics;
    bool isActive = false;
    bool isReserved = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    engine::Vector3 originPosition;
    engine::Quaternion originRotation;
};

}  // namespace game
