#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What one graphics-quality preset asks of the renderer.
struct QualityPreset {
    std::string name;
    bool shadows = false;
    float shadowDistance = 0.0f;  // units from the camera beyond which no shadows are drawn
    int msaaSamples = 0;          // 0 = off, else 2, 4 or 8
    float resolutionScale = 1.0f; // fraction of the screen size the scene is drawn at
    bool softParticles = false;
};

// The six graphics presets, from the cheapest (0) up, plus the frame pacing requests.
class QualitySettings {
public:
    static constexpr int kLevelCount = 6;
    static constexpr int kDefaultLevel = 2;

    static int GetQualityLevel() { return level_; }
    // Out-of-range indices are clamped to the table.
    static void SetQualityLevel(int index);
    static const QualityPreset& current() { return presets()[static_cast<size_t>(level_)]; }
    static const std::vector<QualityPreset>& presets();
    static std::vector<std::string> names();

    // -1 lets the platform pace frames (vsync, or as fast as possible without it).
    static inline int targetFrameRate = -1;
    // 0 = no vsync, 1 = every vertical blank, 2 = every second one.
    static inline int vSyncCount = 1;

    // The front end re-creates its targets here when a switch changes what it must draw.
    static inline std::function<void(int level)> onLevelChanged;

    // Back to start-up values (tests, a fresh World in tools).
    static void Reset();

private:
    static inline int level_ = kDefaultLevel;
};

}  // namespace engine
