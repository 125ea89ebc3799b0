/*
 * Makes a customer pay by finding the till through level, station and bank, then handing the
 * payment to Bank::PayInBills. Nothing is paid if a link in that chain is absent.
 */
#include "economy/Customer.h"

#include "core/Level.h"
#include "economy/CustomerAnimation.h"
#include "economy/CustomerController.h"
#include "economy/CustomerPath.h"
#include "economy/GasStation.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Customer::Charge() {
    Level* level = Level::singleton.get();
    GasStation* station = level ? level->gasStation.get() : nullptr;
    Bank* bank = station ? station->bank.get() : nullptr;
    if (!bank) return;
    engine::Ref<Customer> self(this);
    // cashAmountPerCharge is the number of bills, not a sum; the sum comes from the bank's charge
    // level. The callback runs later, once per bill, so it holds a Ref instead of a bare pointer
    // and returns false once the customer is gone.
    Bank::PayInBills(*this, *bank, cashAmountPerCharge, [self](engine::Vector3& at) {
        Customer* c = self.get();
        if (!c) return false;
        at = c->moneySpawnLocation ? c->moneySpawnLocation->position() : c->transform().position();
        return true;
    });
}

FORECOURT_TYPE(Customer, engine::Behaviour) {
    t.Field("animator", &Customer::animator);
    t.Field("animation", &Customer::animation);
    t.Field("controller", &Customer::controller);
    t.Field("moneySpawnLocation", &Customer::moneySpawnLocation);
    t.Field("cashAmountPerCharge", &Customer::cashAmountPerCharge).Doc("bills a payment is split into; 1 or more");
    t.Field("state", &Customer::state);
    t.Field("checkpointIndex", &Customer::checkpointIndex);
    t.Field("path", &Customer::path);
}

}  // namespace game
