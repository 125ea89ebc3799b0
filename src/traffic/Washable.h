#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class Vehicle;
class Washer;

// On a washable car template: while the car stands in a wash its fill level rises by
// `washingSpeed` each physics step; once full it pays the wash's bank and drives off.
class Washable : public engine::Behaviour {
public:
    engine::Ref<Vehicle> vehicle;
    int cashAmountPerCharge = 5;  // money flights per wash
    int vipCashMultiplier = 2;
    float washingSpeed = 0.7f;  // fill units per physics step

    void Awake() override;
    void FixedUpdate() override;
    // Pays one wash into the washer's bank, unless the bank is full.
    void Charge(Washer& washer);

    // The amounts of the flights a charge is paid in: the whole charge times the multiplier,
    // spread as evenly as whole dollars allow (the larger flights first, empty ones dropped),
    // so nothing is paid beyond the charge and nothing of it is lost.
    static std::vector<int> SplitCharge(int charge, int flights, int multiplier);
};

}  // namespace game
