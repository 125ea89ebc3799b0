/*
 * Lets physics carry a bill until it rests, then pulls it to the player by script and credits its
 * value. FixedUpdate drives all of this from the bill's age, its last position and its distance to
 * the player, and ends in Collect, which hands the bill to the pool. PrepareForPool zeroes the
 * value, so the amount has to be set after it.
 */
#include "economy/Money.h"

#include "core/HudFeedback.h"

#include "core/ObjectPool.h"
#include "core/SoundManager.h"
#include "core/SpinSteps.h"
#include "core/Vibration.h"
#include "economy/Ballistics.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void Money::Awake() {
    if (!collider) collider = GetComponent<engine::Collider>();
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
}

void Money::FireAtPoint(const Vector3& position) {
    if (!rigidbody) return;
    // Must be off for the launch to work, as a kinematic body is not driven by its velocity.
    rigidbody->isKinematic = false;
    rigidbody->velocity = BallisticVelocity(transform().position(), position, 60.0f);
}

void Money::PrepareForPool() {
    value = 0;
    lastPosition = Vector3::zero;
    time = 0.0f;
    if (collider) collider->SetEnabled(true);
    if (rigidbody) rigidbody->isKinematic = true;
}

void Money::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    time += dt;
    engine::Transform& self = transform();
    Vector3 pos = self.position();
    // An unchanged position since the last step means the bill has landed; freezing it and
    // dropping its collider keeps it there.
    if (pos == lastPosition) {
        if (rigidbody) rigidbody->isKinematic = true;
        if (collider) collider->SetEnabled(false);
    }
    lastPosition = pos;
    // Rotate(up, angle, World), looked up rather than worked out.
    self.SetLocalRotation(SpinSteps::Next(self, spin_.AngleAxis(degreesPerSecond * dt, Vector3::up), spinHint_));

    Player* player = Player::singleton.get();
    if (!player) return;
    // Either condition ends the wait: at an age of 1 s a bill 4 units away stays put, while one 2
    // units away is pulled in.
    if (Vector3::Distance(pos, player->transform().position()) > magnetDistance && time < maxLieTime) return;
    Vector3 target = player->MoneyPoint();
    // Past the lie time the bill is credited from wherever it is, without having to reach the
    // player.
    if (Vector3::Distance(pos, target) <= collectDistance || time > maxLieTime) {
        Collect();
        return;
    }
    // With a 0.02 s step this is 0.24 units at a time, and MoveTowards stops at the target instead
    // of overshooting.
    transform().SetPosition(Vector3::MoveTowards(pos, target, 12.0f * dt));
    Quaternion targetRot = player->moneySpawnLocation ? player->moneySpawnLocation->rotation() : player->transform().rotation();
    transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), targetRot, 5.0f * dt));
    if (rigidbody) rigidbody->isKinematic = true;
    if (collider) collider->SetEnabled(false);
}

void Money::Collect() {
    Profile::instance().AddDollars(value, EIncomeSource::Fuel);
    HudFeedback::MoneyAnnouncement(value);
    HudFeedback::PickupIcon(transform().position());
    Vibration::LightImpact();
    // The time is kept on the player, so all bills share one limit: pickups at 1.0, 1.2 and 1.6 s
    // sound at 1.0 and 1.6 only, yet each is credited.
    if (Player* player = Player::singleton.get(); player && player->nextMoneyPickupSound <= Time::time) {
        SoundManager::Play(&SoundManager::moneyPickupRegularSound);
        player->nextMoneyPickupSound = Time::time + 0.5f;
    }
    if (ObjectPool* pool = ObjectPool::singleton.get()) pool->AddMoney(*this);
    else gameObject().SetActive(false);
}

FORECOURT_TYPE(Money, engine::Behaviour) {
    t.Field("collider", &Money::collider);
    t.Field("rigidbody", &Money::rigidbody);
    t.Field("degreesPerSecond", &Money::degreesPerSecond).Unit("degrees/s");
    t.Field("value", &Money::value).Unit("dollars");
}

}  // namespace game
