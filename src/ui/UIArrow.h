#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Image.h"

namespace game {

// The arrow at the screen edge that points at the guidance target while it is off screen.
// The target lives in the level cache (build spots and the station write it there), so it
// is read from there every frame and survives restarts; (0, 0, 0) means no target.
class UIArrow : public engine::Behaviour {
public:
    static inline engine::Ref<UIArrow> singleton;

    engine::Ref<engine::Image> image;
    float screenBoundOffset = 0.9f;
    engine::Vector3 screenCenter;
    engine::Vector3 screenBounds;
    engine::Vector3 target;
    // The world marker (an Arrow) set over the target while there is one.
    engine::Ref<engine::GameObject> marker;
    // HUD pieces the arrow stays clear of: each one that shows moves in the screen edge it
    // sits against, so the arrow runs along the free middle instead of over a button.
    std::vector<engine::Ref<engine::GameObject>> keepClear;
    // Pixels along the bottom edge that the banner takes.
    float reservedBottom = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void SetTarget(const engine::Vector3& target);
    static void ClearTarget() { SetTarget(engine::Vector3::zero); }
    void LoadTarget();
    // Whether the arrow is drawn this frame.
    bool IsShown() const { return image && image->enabled(); }

private:
    // The rectangle the arrow's centre runs along: the reduced screen rectangle, pulled in
    // from the HUD pieces that show.
    void FreeBounds(engine::Vector3& centre, engine::Vector3& bounds) const;
    void FitScreen();
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace game
