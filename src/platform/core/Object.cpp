/*
 * Gives each Object an instance id, a registry handle and pooled memory, and passes destroy
 * requests to the World. A handle pairs a slot with its generation, and releasing it raises the
 * generation, so old handles no longer match once the slot is reused. MarkDestroyed releases the
 * handle while the object's memory is still there.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/BlockLists.h"
#include "platform/core/ChangeWatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

std::vector<uint32_t>& ObjectRegistry::freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectRegistry::Handle ObjectRegistry::Acquire() {
    auto& g = gens();
    auto& f = freeSlots();
    if (!f.empty()) {
        uint32_t slot = f.back();
        f.pop_back();
        return {slot, g[slot]};
    }
    g.push_back(1);
    // push_back may have moved the array, so the cached pointer and count are refreshed here.
    genData_ = g.data();
    genCount_ = g.size();
    return {static_cast<uint32_t>(g.size() - 1), 1};
}

void ObjectRegistry::Release(Handle h) {
    if (!IsAlive(h)) return;
    auto& g = gens();
    // An increment that wraps to 0 becomes 1, so a release never leaves a slot at generation 0.
    if (++g[h.slot] == 0) g[h.slot] = 1;
    freeSlots().push_back(h.slot);
}

namespace {
int nextInstanceId = 1;
}  // namespace

const std::string& Object::name() const {
    static const std::string& none = *new std::string();  // never freed: read during teardown too
    return named_ ? static_cast<const GameObject*>(this)->name() : none;
}

void* Object::operator new(std::size_t size) { return memory::objects.Take(size); }

void Object::operator delete(void* p, std::size_t size) noexcept { memory::objects.Give(p, size); }

Object::Object() : instanceId_(nextInstanceId++), handle_(ObjectRegistry::Acquire()) {}

Object::~Object() {
    // MarkDestroyed has already released the handle of a destroyed object.
    if (!destroyed_) ObjectRegistry::Release(handle_);
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ++watch::destroyMarks;
    ++World::listingChanges;
    ObjectRegistry::Release(handle_);
}

void Object::Destroy(Object* obj, float delay) {
    if (obj && !obj->destroyed_) World::current().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj) World::current().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || obj->destroyed_) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = &c->gameObject();
    if (!go) return;
    // SetScene changes the root lists only for a parentless object and then carries the scene
    // down, so the move starts at the root.
    Transform* root = go->transform().root();
    root->gameObject().SetScene(World::current().dontDestroyScene());
}

}  // namespace engine
