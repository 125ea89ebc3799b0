/*
 * Reports whether the particle system on the same object has anything to draw and the box around
 * it, which RenderSystem uses to decide visibility.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

FORECOURT_TYPE(ParticleSystemRenderer, Renderer) {}

ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

bool ParticleSystemRenderer::HasGeometry() const {
    // Counting the particles also builds a burst that is still pending.
    const ParticleSystem* ps = system();
    return ps && ps->particleCount() > 0;
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = system();
    if (!ps || ps->particles().empty()) return Bounds(transform().position(), Vector3::zero);
    bool first = true;
    Bounds out;
    for (const Particle& p : ps->particles()) {
        const Bounds b(ps->WorldPosition(p), Vector3::one * p.size);
        // The first box replaces the default one, so that default cannot stretch the result.
        if (first) out = b;
        else out.Encapsulate(b);
        first = false;
    }
    return out;
}

}  // namespace engine
