/*
 * Runs a state machine whose parameters are all held as floats tagged with a type. The public
 * setters and getters go through Set and Get, which check that type. Once a frame LateUpdate
 * advances the state's time, asks Passes about the transitions in list order and enters the target
 * of the first that holds. The declared lists are copied into working values once, by EnsureReady,
 * so changing the declarations afterwards does not alter parameters already loaded.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

namespace {
const char* TypeName(EAnimatorParameterType t) {
    // The null pointer only carries the enum's type to pick its table; nothing is read through it.
    const std::string* n = EnumTableOf(static_cast<EAnimatorParameterType*>(nullptr)).NameOf(static_cast<int>(t));
    return n ? n->c_str() : "?";
}
}  // namespace

// Declarations are read on first use rather than in Awake, so an animator on an inactive
// object still answers and remembers what it is told.
void Animator::EnsureReady() const {
    if (ready_) return;
    ready_ = true;
    for (const AnimatorParameter& p : parameters) {
        // A name listed twice keeps the later entry.
        if (Value* v = Find(p.name)) *v = Value{p.type, p.defaultValue};
        else values_.push_back({p.name, Value{p.type, p.defaultValue}});
    }
    // The default state is taken without checking that it is listed; FindState then finds nothing
    // and normalizedTime falls back to a length of one second.
    if (!defaultState.empty()) current_ = defaultState;
    else if (!states.empty()) current_ = states.front().name;
}

void Animator::Awake() { EnsureReady(); }

// Const because values_ is mutable, which lets EnsureReady fill the list through it. The pointer
// is into the vector, so adding a parameter may invalidate it.
Animator::Value* Animator::Find(const std::string& name) const {
    for (Named& n : values_)
        if (n.name == name) return &n.value;
    return nullptr;
}

void Animator::Set(const std::string& name, EAnimatorParameterType type, float value) {
    EnsureReady();
    Value* v = Find(name);
    // The first setter fixes the type of an undeclared parameter: after SetFloat("x", 1),
    // SetBool("x", true) only logs a warning and the value stays 1.
    if (!v) {
        values_.push_back({name, Value{type, value}});
        return;
    }
    if (v->type != type) {
        Debug::LogWarning("Animator parameter '" + name + "' is a " + TypeName(v->type) + ", not a " + TypeName(type));
        return;
    }
    v->value = value;
}

// An unknown name or a type mismatch reads as 0 without a warning, unlike Set. The one allowed
// mismatch is reading a trigger as a bool, not the reverse.
float Animator::Get(const std::string& name, EAnimatorParameterType type) const {
    EnsureReady();
    const Value* v = Find(name);
    if (!v) return 0.0f;
    // A trigger reads like a bool: set until a transition uses it.
    const bool same = v->type == type || (type == EAnimatorParameterType::Bool && v->type == EAnimatorParameterType::Trigger);
    return same ? v->value : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) { Set(name, EAnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
bool Animator::GetBool(const std::string& name) const { return Get(name, EAnimatorParameterType::Bool) != 0.0f; }
// Stored as a float, so whole numbers are exact only up to 16777216 in size.
void Animator::SetInteger(const std::string& name, int value) { Set(name, EAnimatorParameterType::Int, static_cast<float>(value)); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(Get(name, EAnimatorParameterType::Int)); }
void Animator::SetFloat(const std::string& name, float value) { Set(name, EAnimatorParameterType::Float, value); }
float Animator::GetFloat(const std::string& name) const { return Get(name, EAnimatorParameterType::Float); }
void Animator::SetTrigger(const std::string& name) { Set(name, EAnimatorParameterType::Trigger, 1.0f); }
void Animator::ResetTrigger(const std::string& name) { Set(name, EAnimatorParameterType::Trigger, 0.0f); }

bool Animator::HasParameter(const std::string& name) const {
    EnsureReady();
    return Find(name) != nullptr;
}

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Time restarts even when the state is the current one, which is how Play can replay it.
void Animator::Enter(const std::string& state) {
    current_ = state;
    stateTime_ = 0.0f;
}

void Animator::Play(const std::string& stateName) {
    EnsureReady();
    if (!states.empty() && !FindState(stateName)) {
        Debug::LogWarning("Animator.Play: state '" + stateName + "' could not be found");
        return;
    }
    Enter(stateName);
}

const std::string& Animator::currentState() const {
    EnsureReady();
    return current_;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = FindState(current_);
    const float length = s ? s->length : 1.0f;
    // A state of zero length counts as finished at once, which also avoids dividing by zero. 1.5 s
    // into a looping state of 0.5 s gives 3.
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < 1.0f) return false;
    // Without a parameter the exit time is the whole condition, so a transition that has neither
    // never fires by itself.
    if (t.parameter.empty()) return t.hasExitTime;
    const Value* found = Find(t.parameter);
    // A parameter nobody declared or set blocks the transition, even for IfNot, where a value of 0
    // would pass.
    if (!found) return false;
    const float v = found->value;
    switch (t.condition) {
        case EAnimatorCondition::If: return v != 0.0f;
        case EAnimatorCondition::IfNot: return v == 0.0f;
        case EAnimatorCondition::Greater: return v > t.threshold;
        case EAnimatorCondition::Less: return v < t.threshold;
        case EAnimatorCondition::Equals: return v == t.threshold;
        case EAnimatorCondition::NotEqual: return v != t.threshold;
    }
    return false;
}

void Animator::LateUpdate() {
    if (!drawn) return;
    EnsureReady();
    stateTime_ += Time::deltaTime * speed;
    const AnimatorState* s = FindState(current_);
    // A state that does not loop stops exactly at its length, so normalizedTime reaches 1 and the
    // exit-time test can pass.
    if (s && !s->loop && s->length > 0.0f) stateTime_ = std::fmin(stateTime_, s->length);
    for (const AnimatorTransition& t : transitions) {
        // Excluding the current state keeps an any-state transition from re-entering its target
        // every frame while its condition holds. A transition that names the same state in both
        // from and to is still allowed and restarts it.
        const bool fromHere = t.from.empty() ? t.to != current_ : t.from == current_;
        if (!fromHere || !Passes(t)) continue;
        // Only the transition that fires uses up its trigger. One that is set while no transition
        // can take it stays set for later frames, until used or reset.
        if (Value* v = Find(t.parameter); v && v->type == EAnimatorParameterType::Trigger) v->value = 0.0f;
        Enter(t.to);
        // Stopping here makes list order the priority: if two transitions pass in one frame, the
        // later one is tested next frame from the new state.
        break;
    }
}

FORECOURT_TYPE(AnimatorParameter, AnimatorParameter) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("defaultValue", &AnimatorParameter::defaultValue);
}

FORECOURT_TYPE(AnimatorState, AnimatorState) {
    t.Field("name", &AnimatorState::name);
    t.Field("length", &AnimatorState::length).Unit("s");
    t.Field("loop", &AnimatorState::loop);
}

FORECOURT_TYPE(AnimatorTransition, AnimatorTransition) {
    t.Field("from", &AnimatorTransition::from);
    t.Field("to", &AnimatorTransition::to);
    t.Field("parameter", &AnimatorTransition::parameter);
    t.Field("condition", &AnimatorTransition::condition);
    t.Field("threshold", &AnimatorTransition::threshold);
    t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
}

FORECOURT_TYPE(Animator, Behaviour) {
    t.Field("parameters", &Animator::parameters);
    t.Field("states", &Animator::states);
    t.Field("transitions", &Animator::transitions);
    t.Field("defaultState", &Animator::defaultState);
    t.Field("speed", &Animator::speed);
    t.Method("Play", &Animator::Play);
    t.Method("SetTrigger", &Animator::SetTrigger);
}

}  // namespace engine
