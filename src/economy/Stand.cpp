#include "economy/Stand.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

void Stand::SpawnMoney(engine::GameObject* customer) {
    if (!customer || !bank) return;
    engine::Ref<engine::GameObject> passing(customer);
    // A bill whose vehicle has gone by the time it leaves is not paid.
    Bank::PayInBills(*this, *bank, cashAmountPerCharge, [passing](engine::Vector3& at) {
        engine::GameObject* go = passing.get();
        if (!go) return false;
        at = go->transform().position();
        return true;
    });
}

FORECOURT_TYPE(Stand, engine::Behaviour) {
    t.Field("bank", &Stand::bank);
    t.Field("cashAmountPerCharge", &Stand::cashAmountPerCharge).Doc("bills a payment is split into; 1 or more");
    t.Method("SpawnMoney", &Stand::SpawnMoney);
}

}  // namespace game
