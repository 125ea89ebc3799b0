#pragma once
#include "platform/core/Behaviour.h"
#include "platform/reflect/Event.h"

namespace game {

// Runs level-data calls once, when the object first becomes active: wiring for a level's
// opening state that no other object owns.
class StartCalls : public engine::Behaviour {
public:
    engine::Event<> onStart;
    void Start() override { onStart.Invoke(); }
};

}  // namespace game
