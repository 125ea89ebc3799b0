/*
 * Calls the stand's SpawnMoney once per entering collider tagged CenterSensor, passing that
 * collider's object as the payer.
 */
#include "economy/StandSensor.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void StandSensor::OnTriggerEnter(engine::Collider& other) {
    if (stand && other.CompareTag(engine::ETag::CenterSensor)) stand->SpawnMoney(&other.gameObject());
}

FORECOURT_TYPE(StandSensor, engine::Behaviour) { t.Field("stand", &StandSensor::stand); }

}  // namespace game
