/*
 * Turns a chosen target into movement. A repeating timer calls ChooseTarget, which derived kinds
 * override to call SetDestination or GoHome; that sets the agent's goal and speed, and FixedUpdate
 * then walks, turns or idles the assistant by its distance from the goal. The time of the last
 * SetDestination also decides whether an arrived assistant may switch its collider.
 */
#include "staff/AssistantController.h"

#include "core/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"
#include "staff/Assistant.h"

namespace game {

void AssistantController::OnEnable() {
    if (GameManager* gm = GameManager::singleton.get()) gm->m_addSpeedByAd.Subscribe(this, [this] { OnChangeSpeed(); });
}

void AssistantController::Start() {
    if (!assistant) assistant = GetComponent<Assistant>();
    // Drawn once, so staff hired together do not all decide in the same frame.
    chooseInterval_ = engine::Random::Range(0.5f, 1.0f);
    InvokeRepeating("ChooseTarget", [this] { ChooseTarget(); }, chooseInterval_, chooseInterval_);
}

// Only stores the factor; the agent's speed changes at the next SetDestination.
void AssistantController::OnChangeSpeed() {
    if (GameManager* gm = GameManager::singleton.get()) fillUpLerpDuration = gm->addSpeedTime;
}

void AssistantController::SetDestination(engine::Transform* target) {
    Assistant* a = assistant.get();
    engine::NavMeshAgent* agent = a ? a->agent.get() : nullptr;
    if (!target || !agent) return;
    agent->SetDestination(target->position());
    const float base = a->isExtra ? extraSpeed : HiredSpeed();
    // The boost multiplies the base and not the sudu share: an extra with sudu 5 and base 4 goes
    // 0.5 + 4 = 4.5, or 0.5 + 8 = 8.5 at factor 2.
    agent->speed = static_cast<float>(a->sudu) / 10.0f + base * fillUpLerpDuration;
    agent->stoppingDistance = 0.0f;
    destination = target;
    lastSetDestinationTime = engine::Time::time;
}

void AssistantController::GoHome() {
    if (Assistant* a = assistant.get()) SetDestination(a->spawnLocation.get());
}

// A zero time means that nothing has been recorded yet, and passes. After that a refresh needs a
// destination set within the last 0.5 s and 1 s since the last refresh: refreshed at 10.0 and sent
// again at 10.7, it passes at 11.0.
bool AssistantController::CanRefreshCollider() const {
    if (nextColliderUpdateTime == 0.0f || lastSetDestinationTime == 0.0f) return true;
    const float now = engine::Time::time;
    return now - lastSetDestinationTime <= lastSetDestinationCooldown && now >= nextColliderUpdateTime;
}

void AssistantController::FixedUpdate() {
    GameManager* gm = GameManager::singleton.get();
    Assistant* a = assistant.get();
    engine::NavMeshAgent* agent = a ? a->agent.get() : nullptr;
    if (!gm || !gm->IsInProgress() || !agent) return;
    if (engine::Vector3::Distance(agent->destination(), transform().position()) <= 0.1f) {
        agent->SetIsStopped(true);
        a->state = EAssistantState::Idle;
        if (CanRefreshCollider()) {
            // Off and on again, so the triggers it stands in report it entering once more.
            if (engine::Collider* c = a->collider.get()) {
                c->SetEnabled(false);
                c->SetEnabled(true);
            }
            nextColliderUpdateTime = engine::Time::time + colliderUpdateInterval;
        }
        return;
    }
    agent->SetIsStopped(false);
    LookAt(agent->steeringTarget());
    a->state = EAssistantState::Run;
}

void AssistantController::LookAt(const engine::Vector3& position) {
    engine::Vector3 d = position - transform().position();
    d.y = 0.0f;
    // Right above or below the target there is no heading to turn to.
    if (d.sqrMagnitude() < 1e-8f) return;
    const float yaw = engine::Quaternion::LookRotation(d).eulerAngles().y;
    // Covers a share of the remaining angle, a tenth at a 0.02 s step, so the turn slows as it
    // closes.
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), engine::Quaternion::Euler(0, yaw, 0),
                                                      5.0f * engine::Time::fixedDeltaTime));
}

FORECOURT_TYPE(AssistantController, engine::Behaviour) {
    t.Field("assistant", &AssistantController::assistant);
    t.Field("extraSpeed", &AssistantController::extraSpeed).Unit("units/s");
}

}  // namespace game
