/*
 * Turns a customer's entry into the trigger into one Charge call; only a Customer on the
 * collider's own object counts, parents are not searched.
 */
#include "economy/BankChargeSensor.h"

#include "economy/Customer.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void BankChargeSensor::OnTriggerEnter(engine::Collider& other) {
    if (Customer* c = other.gameObject().GetComponent<Customer>()) c->Charge();
}

FORECOURT_TYPE(BankChargeSensor, engine::Behaviour) { t.Field("bank", &BankChargeSensor::bank); }

}  // namespace game
