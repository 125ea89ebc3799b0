#pragma once
#include "platform/render/Renderer.h"

namespace engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as camera-facing sprites
// tinted by each particle's colour (times the material's). Its bounds wrap the live
// particles, so an empty system is never visible.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds bounds() const override;
    ParticleSystem* system() const;

protected:
    bool HasGeometry() const override;
};

}  // namespace engine
