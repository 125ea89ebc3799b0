/*
 * Connects an agent component to the shared NavMeshSystem: enabling registers it, disabling
 * unregisters it, and path requests and queries are forwarded with the agent itself as an
 * argument. The goal and stop flags live on the component, and some answers depend on them.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(NavMeshAgent, Behaviour) {
    t.Field("speed", &NavMeshAgent::speed).Unit("units/s");
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed).Unit("degrees/s");
    t.Field("acceleration", &NavMeshAgent::acceleration).Unit("units/s^2");
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance).Unit("units");
    t.Field("radius", &NavMeshAgent::radius).Unit("units");
    t.Field("height", &NavMeshAgent::height).Unit("units");
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::~NavMeshAgent() {
    // The flag is set only between OnEnable and OnDisable, so an agent destroyed while still
    // enabled is removed here, before its pointer goes stale.
    if (registered_) NavMeshSystem::Get().RemoveAgent(this);
}

void NavMeshAgent::OnEnable() {
    registered_ = true;
    NavMeshSystem::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    registered_ = false;
    // A re-enabled agent starts without a path, like a new one.
    hasGoal_ = false;
    stopped_ = false;
    NavMeshSystem::Get().RemoveAgent(this);
}

Vector3 NavMeshAgent::position() const { return transform().position(); }

bool NavMeshAgent::SetDestination(const Vector3& target) { return NavMeshSystem::Get().SetDestination(*this, target); }

Vector3 NavMeshAgent::destination() const {
    // Without a goal the system is not asked: an agent standing at (1, 0, 2) reports (1, 0, 2).
    return hasGoal_ ? NavMeshSystem::Get().CorridorTarget(*this) : position();
}

Vector3 NavMeshAgent::steeringTarget() const { return NavMeshSystem::Get().SteeringTarget(*this); }
float NavMeshAgent::remainingDistance() const { return NavMeshSystem::Get().RemainingDistance(*this); }
// A goal alone is not enough: while crowdIndex_ is -1 this is false even with hasGoal_ set.
bool NavMeshAgent::hasPath() const { return isOnNavMesh() && hasGoal_; }
bool NavMeshAgent::pathPending() const { return NavMeshSystem::Get().PathPending(*this); }
Vector3 NavMeshAgent::velocity() const { return NavMeshSystem::Get().Velocity(*this); }
bool NavMeshAgent::Warp(const Vector3& p) { return NavMeshSystem::Get().Warp(*this, p); }
void NavMeshAgent::ResetPath() { NavMeshSystem::Get().ResetPath(*this); }

}  // namespace engine
