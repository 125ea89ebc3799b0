#pragma once
#include "construction/OfferPad.h"

namespace game {

// Offers a VIP rush hour for a rewarded video, then rests before offering again.
class RushHourArea : public OfferPad {
public:
    static constexpr const char* Cohort = "Rush Hour, Best Offer";

    int cooldownOnActivation = 120;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnActivation();
    void OnReactivation();
};

}  // namespace game
