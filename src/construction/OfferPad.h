#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

// What the two offer pads share: they exist only for one publisher cohort, turn their
// graphics toward the camera and make their offer through the offer window.
class OfferPad : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> graphics;

    void LateUpdate() override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // False (and the pad's object switched off for good) outside `cohort`.
    bool KeepForCohort(const std::string& cohort);
    // The pick-up burst and the reward sound at `at` raised by one unit.
    static void Celebrate(const engine::Vector3& at);
};

}  // namespace game
