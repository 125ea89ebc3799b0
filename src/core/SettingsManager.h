#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

// Settles the graphics quality once by sampling the frame rate in five-second windows, and
// writes the profile to storage on every pause, resume, focus change and quit, and every
// autosaveInterval seconds of play: on the desktop nothing pauses the game before a kill, a
// crash or a power cut, so those save points alone could lose a whole session.
class SettingsManager : public engine::Behaviour {
public:
    static constexpr int QualityAdjustmentIntervalSeconds = 5;
    static constexpr int DefaultFrameRate = -1;
    static constexpr int MinFrameRate = 30;
    static constexpr int QualitySettingVeryLow = 0;
    static constexpr int QualitySettingMedium = 2;

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    bool isSampling() const { return shouldCheckFrameRate; }

    // Unscaled seconds between saves while the game runs; the game's own setting, not level data.
    static inline float autosaveInterval = 60.0f;

private:
    void AdjustQualityLevel();
    void SaveProfile();
    void Trace(const char* what) const;

    std::vector<int> frameRates;
    bool shouldCheckFrameRate = true;
    float qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
    float autosaveTimeLeft = 0.0f;
    float traceTimeLeft = 0.0f;
    float playedAtLastSave = 0.0f;
};

}  // namespace game
