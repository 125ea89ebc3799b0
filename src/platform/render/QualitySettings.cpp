/*
 * Holds the preset table and the chosen level, and tells the registered callback when that level
 * changes.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace engine {

// The table needs kLevelCount rows, because the clamp relies on that count and current() indexes
// without a check.
const std::vector<QualityPreset>& QualitySettings::presets() {
    // Weak phones get no shadows and a reduced resolution; the top presets are for desktops.
    static const std::vector<QualityPreset> table = {
        {"Very Low", false, 0.0f, 0, 0.5f, false},
        {"Low", false, 0.0f, 0, 0.75f, false},
        {"Medium", true, 20.0f, 0, 1.0f, false},
        {"High", true, 40.0f, 2, 1.0f, false},
        {"Very High", true, 70.0f, 4, 1.0f, true},
        {"Ultra", true, 150.0f, 8, 1.0f, true},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets()) out.push_back(p.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index) {
    index = std::clamp(index, 0, kLevelCount - 1);
    if (index == level_) return;
    // The level is stored before the callback runs, so current() already gives the new preset
    // there.
    level_ = index;
    if (onLevelChanged) onLevelChanged(level_);
}

void QualitySettings::Reset() {
    level_ = kDefaultLevel;
    targetFrameRate = -1;
    vSyncCount = 1;
    // The callback is dropped without being told of the reset level.
    onLevelChanged = nullptr;
}

}  // namespace engine
