#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace game {

// The marker hanging over a target in the world: it spins and bobs, and takes the electric
// colours on levels that run on electric power.
class Arrow : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Renderer> arrowRenderer;
    engine::Ref<engine::Renderer> baseCircle, baseRectangle;
    engine::Color colorElectricBase = engine::Color::white;
    engine::Color colorElectricArrow = engine::Color::white;
    float degreesPerSecond = 15.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    engine::Vector3 posOffset;
    engine::Vector3 tempPos;

    void Start() override;
    void Update() override;
};

}  // namespace game
