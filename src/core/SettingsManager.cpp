#include "core/SettingsManager.h"

#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/QualitySettings.h"

namespace game {

using engine::QualitySettings;

void SettingsManager::Awake() {
    QualitySettings::targetFrameRate = DefaultFrameRate;
    qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
}

void SettingsManager::Update() {
    if (!shouldCheckFrameRate) return;
    if (qualityAdjustmentTimeLeft <= 0.0f) {
        AdjustQualityLevel();
        qualityAdjustmentTimeLeft = QualityAdjustmentIntervalSeconds;
        frameRates.clear();
        return;
    }
    if (engine::Time::unscaledDeltaTime > 0.0f) frameRates.push_back(static_cast<int>(1.0f / engine::Time::unscaledDeltaTime));
    qualityAdjustmentTimeLeft -= engine::Time::deltaTime;
}

void SettingsManager::AdjustQualityLevel() {
    if (frameRates.empty()) return;
    long long sum = 0;
    for (int f : frameRates) sum += f;
    float average = static_cast<float>(sum) / static_cast<float>(frameRates.size());
    int current = QualitySettings::GetQualityLevel();
    if (average < MinFrameRate) {
        if (current != QualitySettingVeryLow) {
            QualitySettings::SetQualityLevel(QualitySettingVeryLow);
            shouldCheckFrameRate = false;
        }
    } else if (current != QualitySettingMedium) {
        QualitySettings::SetQualityLevel(QualitySettingMedium);
    }
}

void SettingsManager::OnApplicationQuit() { Profile::instance().Save(); }
void SettingsManager::OnApplicationPause(bool) { Profile::instance().Save(); }
void SettingsManager::OnApplicationFocus(bool) { Profile::instance().Save(); }

FORECOURT_TYPE(SettingsManager, engine::Behaviour) {}

}  // namespace game
