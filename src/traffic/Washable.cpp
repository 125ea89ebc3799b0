/*
 * Washes a car by raising its fill level each physics step while it has a current washer, then
 * pays the wash's bank and releases the car. The wash spot starts this by setting currentWasher,
 * and clearing it here ends it. The car's fill level doubles as wash progress, so no separate
 * counter is kept.
 */
#include "traffic/Washable.h"

#include <algorithm>

#include "core/GameManager.h"
#include "economy/Bank.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/Vehicle.h"
#include "traffic/Washer.h"

namespace game {

// A template that names only one side of the pair still works.
void Washable::Awake() {
    if (!vehicle) vehicle = GetComponent<Vehicle>();
    // A washable already set on the car is left alone.
    if (Vehicle* car = vehicle.get(); car && !car->washable) car->washable = this;
}

void Washable::FixedUpdate() {
    Vehicle* car = vehicle.get();
    if (!car) return;
    Washer* washer = car->currentWasher.get();
    if (!washer) return;
    if (!car->IsFilled()) {
        // Payment waits for a later step than the one that fills the car. At 0.7 a step, 70 units
        // take about 100 steps.
        car->currentFillable += washingSpeed;
        return;
    }
    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->pistolDeattachFx)
        engine::Instantiate(*gm->pistolDeattachFx, car->transform().position() + engine::Vector3::up,
                            engine::Quaternion::identity);
    Charge(*washer);
    car->isAimedForDespawn = true;
    // Clearing the washer ends the wash, so the next step returns early and the car is charged
    // once. It also lifts the washer's hold on movement.
    car->currentWasher = nullptr;
}

std::vector<int> Washable::SplitCharge(int charge, int flights, int multiplier) {
    std::vector<int> out;
    if (charge <= 0 || flights <= 0 || multiplier <= 0) return out;
    const int part = charge / flights;
    const int rest = charge % flights;
    // With fewer dollars than flights only the first `charge` flights carry anything.
    const int count = std::min(flights, charge);
    out.reserve(static_cast<size_t>(count));
    // The first flights take the remainder, one dollar each: 17 over 5 flights at multiplier 2
    // splits as 4, 4, 3, 3, 3 and pays 8, 8, 6, 6, 6, which is 34. A charge of 3 over 5 gives
    // three flights of 1.
    for (int i = 0; i < count; ++i) out.push_back((part + (i < rest ? 1 : 0)) * multiplier);
    return out;
}

void Washable::Charge(Washer& washer) {
    Bank* bank = washer.bank.get();
    Vehicle* car = vehicle.get();
    if (!bank || !car) return;
    const int multiplier = car->isVip ? vipCashMultiplier : 1;
    std::vector<int> flights = SplitCharge(bank->GetChargeAmount(), cashAmountPerCharge, multiplier);
    // The wash owns the flights: the car may leave the level before the last one starts.
    engine::Ref<Vehicle> payer(car);
    // The callback holds references by value because it can run after this method has returned. It
    // looks up the position at each call, using the bank once the car is gone.
    engine::Ref<Bank> fallback(bank);
    Bank::PayInBills(washer, *bank, std::vector<float>(flights.begin(), flights.end()),
                     [payer, fallback](engine::Vector3& at) {
                         if (Vehicle* v = payer.get())
                             at = v->moneySpawnLocation ? v->moneySpawnLocation->position() : v->transform().position();
                         else if (Bank* b = fallback.get())
                             at = b->moneySpawnLocation ? b->moneySpawnLocation->position() : b->transform().position();
                         return true;
                     });
}

FORECOURT_TYPE(Washable, engine::Behaviour) {
    t.Field("vehicle", &Washable::vehicle).Doc("the car; its fill level is the wash progress");
    t.Field("cashAmountPerCharge", &Washable::cashAmountPerCharge).Doc("money flights per wash; 1 to 100");
    t.Field("vipCashMultiplier", &Washable::vipCashMultiplier).Doc("a VIP pays the charge times this");
    t.Field("washingSpeed", &Washable::washingSpeed).Unit("fill units per physics step");
}

}  // namespace game
