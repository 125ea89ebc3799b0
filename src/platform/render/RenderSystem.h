#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace engine {

class Camera;
class Renderer;
class ParticleSystem;
class ParticleSystemRenderer;

// Keeps the World's enabled cameras, renderers and particle systems, and after LateUpdate
// advances the particles and works out which renderers some camera sees. The front end
// draws from these lists; headless runs compute exactly the same.
class RenderSystem final : public WorldSystem {
public:
    // The current World's instance, made and attached on first use.
    static RenderSystem& Get();
    // The current World's instance, or null when nothing has asked for one yet.
    static RenderSystem* Find();

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // In the order they were enabled (cameras), or unordered (the others).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    void PostLateUpdate() override;
    // Recomputes isVisible from the cameras as they are now: for every renderer while
    // judgeEveryRenderer is set (something draws them), else only for watched ones.
    void UpdateVisibility();

    // Off for runs without a window: nothing draws, so only renderers whose visibility the
    // game reads (Renderer::WatchVisibility) are worth judging, and only particle systems
    // such a renderer draws are simulated (effects draw from their own generator, so the
    // others change nothing the game sees).
    static inline bool judgeEveryRenderer = true;

private:
    friend class Renderer;
    template <class T, int T::*Slot = &T::slot_> static void AddSlotted(std::vector<T*>& list, T* item);
    template <class T, int T::*Slot = &T::slot_> static void RemoveSlotted(std::vector<T*>& list, T* item);
    void AddWatched(Renderer* r);
    void RemoveWatched(Renderer* r);

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> watched_;  // enabled and watched
    // The particle renderers among watched_: without a window their systems are the only
    // ones whose particles anything reads, so the only ones simulated.
    std::vector<ParticleSystemRenderer*> watchedParticles_;
    std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
