/*
 * Brings a deposit to its destination, either on a ballistic throw from FireAtPoint or in straight
 * steps made by FixedUpdate. Arrival is judged by distance in both cases; it shows the slot,
 * credits the bank, runs the callback and returns the bill to the pool. PrepareForPool clears
 * those delivery fields, so they must be filled in after it.
 */
#include "economy/MoneyPlaceholder.h"

#include "core/ObjectPool.h"
#include "economy/Ballistics.h"
#include "economy/Bank.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Vector3;

void MoneyPlaceholder::Awake() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
}

void MoneyPlaceholder::FireAtPoint(const Vector3& position, float degrees) {
    isFiredAt = true;
    if (!rigidbody) return;
    rigidbody->isKinematic = false;
    rigidbody->velocity = BallisticVelocity(transform().position(), position, degrees);
}

void MoneyPlaceholder::PrepareForPool() {
    isFiredAt = false;
    if (rigidbody) rigidbody->isKinematic = true;
    callback = nullptr;
    bank = nullptr;
    slotShown = nullptr;
    amount = 0.0f;
    destinationThreshhold = 0.1f;
}

void MoneyPlaceholder::BackToPool() {
    if (ObjectPool* pool = ObjectPool::singleton.get()) pool->AddMoneyPlaceholder(*this);
    else gameObject().SetActive(false);
}

void MoneyPlaceholder::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    // A bill that has dropped this low is returned without the arrival steps: no credit, no slot,
    // no callback.
    if (transform().position().y <= -1.0f) {
        BackToPool();
        return;
    }
    engine::Transform* dest = destination.get();
    if (!dest) return;
    transform().SetRotation(engine::Quaternion::RotateTowards(transform().rotation(), dest->rotation(), 200.0f * dt));
    if (Vector3::Distance(transform().position(), dest->position()) <= destinationThreshhold) {
        // Taken out of the field first, so the callback can change this bill's fields without
        // destroying itself while it runs. The explicit null is needed because a moved-from
        // std::function has an unspecified state.
        std::function<void()> cb = std::move(callback);
        callback = nullptr;
        if (engine::Renderer* r = slotShown.get()) r->SetEnabled(true);
        if (Bank* b = bank.get()) b->AddCash(amount);
        bank = nullptr;
        slotShown = nullptr;
        if (cb) cb();
        BackToPool();
        return;
    }
    // A thrown bill is left to physics. Otherwise a 0.02 s step moves it 0.06 units, within the
    // default threshold of 0.1.
    if (!isFiredAt) transform().SetPosition(Vector3::MoveTowards(transform().position(), dest->position(), 3.0f * dt));
}

FORECOURT_TYPE(MoneyPlaceholder, engine::Behaviour) {
    t.Field("rigidbody", &MoneyPlaceholder::rigidbody);
    t.Field("destination", &MoneyPlaceholder::destination);
    t.Field("destinationThreshhold", &MoneyPlaceholder::destinationThreshhold).Unit("units");
}

}  // namespace game
