#pragma once
#include "platform/core/Behaviour.h"

namespace game {

// The persistent root object of "Main". Coming back to "Main" makes a second copy, which
// removes itself at once.
class Core : public engine::Behaviour {
public:
    static inline engine::Ref<Core> singleton;
    void Awake() override;
};

}  // namespace game
