#pragma once
#include <vector>

#include "platform/fx/Haptics.h"

namespace engine {

// Keeps every request, for tests and headless runs; installs itself while it lives.
class RecordingHapticsSink : public IHapticsSink {
public:
    RecordingHapticsSink() : previous_(Haptics::sink()) { Haptics::SetSink(this); }
    ~RecordingHapticsSink() override {
        if (Haptics::sink() == this) Haptics::SetSink(previous_);
    }
    RecordingHapticsSink(const RecordingHapticsSink&) = delete;
    RecordingHapticsSink& operator=(const RecordingHapticsSink&) = delete;

    void Play(HapticType type) override { played.push_back(type); }
    std::vector<HapticType> played;

private:
    IHapticsSink* previous_;
};

}  // namespace engine
