#pragma once
#include "core/KeptFloatText.h"
#include "core/TurnCache.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextMesh.h"

namespace game {

class BaseBuildArea;

// The price floating over a build spot: what is still to pay, always facing the camera.
class UIBuildPrice : public engine::Behaviour {
public:
    engine::Ref<BaseBuildArea> buildArea;
    engine::Ref<engine::GameObject> price;  // its scale grows while the player stands on the spot
    engine::Ref<engine::TextMesh> textAmount;

    void Update() override;
    void LateUpdate() override;

private:
    KeptFloatText priceText_;
    TurnCache facing_;
};

}  // namespace game
