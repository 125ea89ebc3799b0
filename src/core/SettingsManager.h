#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

// Settles the graphics quality once by sampling the frame rate in five-second windows, and
// writes the profile to storage on every pause, resume, focus change and quit.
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

private:
    void AdjustQualityLevel();

    std::vector<int> frameRates;
    bool shouldCheckFrameRate = true;
    float qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
};

}  // namespace game
