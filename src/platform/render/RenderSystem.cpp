/*
 * Keeps the lists of cameras, renderers and particle systems, and once per frame advances
 * particles and then marks which renderers a camera can see. Renderers and particle systems store
 * their own list index, which makes leaving cheap but reorders the list. Cameras stay in the order
 * they were added, since Camera::main depends on it. The judgeEveryRenderer switch chooses between
 * handling everything listed and only what is watched.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/service/WorldService.h"

namespace engine {

// Unordered lists remember each member's index, so leaving is O(1).
template <class T, int T::*Slot>
void RenderSystem::AddSlotted(std::vector<T*>& list, T* item) {
    const int i = item->*Slot;
    // The index counts only if that entry really is the item, so adding twice changes nothing.
    if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)] == item) return;
    item->*Slot = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T, int T::*Slot>
void RenderSystem::RemoveSlotted(std::vector<T*>& list, T* item) {
    const int i = item->*Slot;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
    // The last member fills the gap: removing B from A, B, C, D leaves A, D, C, with D at index 1.
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->*Slot = i;
    list.pop_back();
    // This comes last because, when the item is itself the last member, the line above has just
    // rewritten its index.
    item->*Slot = -1;
}

RenderSystem& RenderSystem::Get() { return WorldService<RenderSystem>::Get(); }
RenderSystem* RenderSystem::Find() { return WorldService<RenderSystem>::Find(); }

void RenderSystem::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::Add(Renderer* r) { AddSlotted(renderers_, r); }
void RenderSystem::Remove(Renderer* r) { RemoveSlotted(renderers_, r); }
void RenderSystem::AddWatched(Renderer* r) {
    // The separate slot lets one renderer be in both lists at once.
    AddSlotted<Renderer, &Renderer::watchSlot_>(watched_, r);
    if (auto* p = dynamic_cast<ParticleSystemRenderer*>(r))
        if (std::find(watchedParticles_.begin(), watchedParticles_.end(), p) == watchedParticles_.end())
            watchedParticles_.push_back(p);
}
void RenderSystem::RemoveWatched(Renderer* r) {
    RemoveSlotted<Renderer, &Renderer::watchSlot_>(watched_, r);
    if (auto* p = dynamic_cast<ParticleSystemRenderer*>(r)) std::erase(watchedParticles_, p);
}
void RenderSystem::Add(ParticleSystem* p) { AddSlotted(particles_, p); }
void RenderSystem::Remove(ParticleSystem* p) { RemoveSlotted(particles_, p); }

void RenderSystem::PostLateUpdate() {
    // Particles first, so particle renderers are judged by this frame's particles.
    const float dt = Time::deltaTime;
    if (judgeEveryRenderer) {
        for (ParticleSystem* p : particles_) p->Simulate(dt);
    } else {
        // Only systems with a watched renderer advance here; a negative slot means the system is
        // not registered, so it is skipped.
        for (ParticleSystemRenderer* r : watchedParticles_)
            if (ParticleSystem* p = r->system(); p && p->slot_ >= 0) p->Simulate(dt);
    }
    UpdateVisibility();
}

void RenderSystem::UpdateVisibility() {
    struct View {
        Frustum frustum;
        const Camera* camera;
    };
    const std::vector<Renderer*>& judged = judgeEveryRenderer ? renderers_ : watched_;
    if (judged.empty()) return;
    static std::vector<View> views;  // every frame: the list keeps its memory
    views.clear();
    // Each camera's planes are copied once here and reused for all renderers judged.
    for (const Camera* c : cameras_) views.push_back({c->frustum(), c});

    for (Renderer* r : judged) {
        bool seen = false;
        if (r->HasGeometry()) {
            const int layer = r->gameObject().layer;
            const Bounds b = r->bounds();
            for (const View& v : views)
                if (v.camera->Sees(layer) && v.frustum.Intersects(b)) {
                    seen = true;
                    break;
                }
        }
        // This is written even without geometry or cameras, so an earlier true cannot linger on a
        // judged renderer.
        r->visible_ = seen;
    }
}

}  // namespace engine
