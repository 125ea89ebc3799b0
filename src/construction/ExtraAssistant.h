#pragma once
#include "construction/OfferPad.h"
#include "core/Enums.h"
#include "platform/core/Transform.h"

namespace game {

// Offers a temporary assistant for a rewarded video; hidden while that assistant works.
class ExtraAssistant : public OfferPad {
public:
    static constexpr const char* Cohort = "Extra Assistant, Best Offer";
    static constexpr int ExtraDuration = 150;

    engine::Ref<engine::Transform> spawnLocation;
    EAssistantType type = EAssistantType::Pump;
    bool isActive = false;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnHire();
    void Reactivate() { isActive = false; }

private:
    void Hire();
};

}  // namespace game
