#pragma once
#include <string>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Behaviour.h"
#include "platform/reflect/Enum.h"

namespace engine {

FORECOURT_ENUM(EAnimatorParameterType, Bool, Int, Float, Trigger)
FORECOURT_ENUM(EAnimatorCondition, If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorParameter {
    std::string name;
    EAnimatorParameterType type = EAnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

// A named pose the front end turns into motion; `length` scales normalizedTime.
struct AnimatorState {
    std::string name;
    float length = 1.0f;  // s
    bool loop = true;
};

// "from -> to when parameter meets condition". An empty `from` means any state (never into
// the state it is already in). With hasExitTime it also waits for the state to run one full
// length; an exit-time transition may name no parameter at all.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    EAnimatorCondition condition = EAnimatorCondition::If;  // If/IfNot for bools and triggers
    float threshold = 0.0f;
    bool hasExitTime = false;
};

// A small state machine: parameters, states and transitions come from level data; the
// current state and its time are what a renderer reads. Setting a parameter that was not
// declared declares it with the setter's type, so code-built animators need no setup.
// Time advances after Update (in LateUpdate) by scaled time times `speed`, and at most one
// transition fires per frame.
class Animator : public Behaviour {
public:
    PartVector<AnimatorParameter> parameters;
    PartVector<AnimatorState> states;  // empty: Play accepts any name
    PartVector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first listed state
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // also reads a trigger
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Enters the state from its beginning, even when already in it.
    void Play(const std::string& stateName);
    const std::string& currentState() const;
    bool IsInState(const std::string& stateName) const { return currentState() == stateName; }
    float stateTime() const { return stateTime_; }  // s since the state was entered, times speed
    float normalizedTime() const;  // state lengths played; keeps growing past 1 in looping states

    void Awake() override;
    void LateUpdate() override;

    // Off for runs without a window: only drawing would read the states, so time does not
    // advance and no transition fires. Parameters are still set.
    static inline bool drawn = true;

private:
    struct Value {
        EAnimatorParameterType type;
        float value;
    };
    void EnsureReady() const;
    void Set(const std::string& name, EAnimatorParameterType type, float value);
    float Get(const std::string& name, EAnimatorParameterType type) const;
    const AnimatorState* FindState(const std::string& name) const;
    bool Passes(const AnimatorTransition& t) const;
    void Enter(const std::string& state);

    mutable bool ready_ = false;
    struct Named {
        std::string name;
        Value value;
    };
    // A handful per animator, set by name every frame: a scan costs less than hashing.
    mutable std::vector<Named> values_;
    Value* Find(const std::string& name) const;
    mutable std::string current_;
    float stateTime_ = 0.0f;
};

}  // namespace engine
