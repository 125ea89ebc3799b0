/*
 * Update runs three countdowns: one saves the profile, one prints a trace, and one closes a window
 * of frame rate samples whose average picks the quality level. The application callbacks save
 * through the same SaveProfile, without restarting the autosave countdown.
 */
#include "core/SettingsManager.h"

#include <cstdio>
#include <cstdlib>

#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/QualitySettings.h"

namespace game {

using engine::QualitySettings;

void SettingsManager::Awake() {
    QualitySettings::targetFrameRate = DefaultFrameRate;
    qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
    // The field starts at zero, so without this the first Update would save at once.
    autosaveTimeLeft = autosaveInterval;
}

void SettingsManager::Update() {
    autosaveTimeLeft -= engine::Time::unscaledDeltaTime;
    if (autosaveTimeLeft <= 0.0f) {
        SaveProfile();
        autosaveTimeLeft = autosaveInterval;
    }
    traceTimeLeft -= engine::Time::unscaledDeltaTime;
    if (traceTimeLeft <= 0.0f) {
        Trace("play");
        traceTimeLeft = 0.5f;
    }
    // Saving and tracing sit above this return so that they go on after sampling has ended.
    if (!shouldCheckFrameRate) return;
    if (qualityAdjustmentTimeLeft <= 0.0f) {
        AdjustQualityLevel();
        qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
        frameRates.clear();
        return;
    }
    // A frame with zero delta would divide by zero, so it gives no sample. Rates are cut to whole
    // numbers: a 0.016 second frame counts as 62.
    if (engine::Time::unscaledDeltaTime > 0.0f) frameRates.push_back(static_cast<int>(1.0f / engine::Time::unscaledDeltaTime));
    qualityAdjustmentTimeLeft -= engine::Time::deltaTime;
}

void SettingsManager::AdjustQualityLevel() {
    if (frameRates.empty()) return;
    long long sum = 0;
    for (int f : frameRates) sum += f;
    float average = static_cast<float>(sum) / static_cast<float>(frameRates.size());
    int current = QualitySettings::GetQualityLevel();
    // An average of 29.5 selects the very low level, while exactly 30 selects medium.
    if (average < MinFrameRate) {
        if (current != QualitySettingVeryLow) {
            QualitySettings::SetQualityLevel(QualitySettingVeryLow);
            // Nothing turns sampling back on after a drop to the lowest level, so quality stays
            // down for this object's life.
            shouldCheckFrameRate = false;
        }
    } else if (current != QualitySettingMedium) {
        QualitySettings::SetQualityLevel(QualitySettingMedium);
    }
}

void SettingsManager::SaveProfile() {
    Profile& p = Profile::instance();
    // Moves only when Save reports success, so after a failed save the trace still shows the older
    // stored time.
    if (p.Save()) playedAtLastSave = p.TotalTimePlayed();
    Trace("saved");
}

// FORECOURT_SAVE_TRACE=1 prints how much play there is and how much of it the store holds,
// twice a second and after each save, so a test that kills the game can tell what was lost.
void SettingsManager::Trace(const char* what) const {
    static const bool on = std::getenv("FORECOURT_SAVE_TRACE") != nullptr;
    if (!on || !Profile::HasInstance()) return;
    std::fprintf(stderr, "save-trace %s played %.3f stored %.3f\n", what, Profile::instance().TotalTimePlayed(), playedAtLastSave);
}

void SettingsManager::OnApplicationQuit() { SaveProfile(); }
void SettingsManager::OnApplicationPause(bool) { SaveProfile(); }
void SettingsManager::OnApplicationFocus(bool) { SaveProfile(); }

FORECOURT_TYPE(SettingsManager, engine::Behaviour) {}

}  // namespace game
