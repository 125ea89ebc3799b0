#pragma once
#include "platform/core/Behaviour.h"

namespace game {

// Starts the analytics service and reports every error or exception the game logs as the
// design event "Exception", so faults in the field show up without a crash report.
class GAManager : public engine::Behaviour {
public:
    static constexpr const char* kExceptionEvent = "Exception";

    void Start() override;
    void OnDestroy() override;

private:
    int subscription_ = 0;
};

}  // namespace game
