#pragma once
#include <cstddef>
#include <functional>

#include "platform/core/World.h"
#include "platform/input/InputScript.h"

namespace engine {

// Replays an input script into the current world: each event takes effect in the first
// frame whose unscaled time, counted from the player's creation, is at or after the
// event's time, before that frame's first FixedUpdate. The same script stepped with the
// same frame times gives the same events on the same frames.
class InputScriptPlayer final : public WorldSystem {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer() override;
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    void FrameStart() override;

    bool finished() const { return next_ >= script_.events.size(); }
    size_t eventsPlayed() const { return next_; }
    // Called after each event is applied (logs, recordings).
    std::function<void(const InputEvent&)> onEvent;

private:
    void Apply(const InputEvent& e) const;

    InputScript script_;
    size_t next_ = 0;
    double startTime_;
    World* world_;
};

}  // namespace engine
