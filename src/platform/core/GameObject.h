#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;
class World;
struct TypeInfo;

// dynamic_cast<T*>(c). Whether a component is a T is the same for every object of its type, so
// the answer is kept per type: lookups ask it of every component they pass.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        struct Known {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        // Two places a type may be kept in, so that two types meeting in one are both kept.
        static thread_local Known known[16];
        static thread_local bool evictFirst = false;
        const std::type_info* type = &typeid(*c);
        const uint64_t h = (reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull;
        Known& a = known[h >> 60];
        if (a.type == type) return a.is ? static_cast<T*>(c) : nullptr;
        Known& b = known[(h >> 56) & 15];
        if (b.type == type) return b.is ? static_cast<T*>(c) : nullptr;
        Known& k = !a.type ? a : !b.type ? b : (evictFirst = !evictFirst) ? a : b;
        k = {type, dynamic_cast<T*>(c) != nullptr};
        return k.is ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class GameObject final : public Object {
public:
    using ComponentList = std::vector<std::unique_ptr<Component>, PartAllocator<std::unique_ptr<Component>>>;

    // Creates an active, empty object at the root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    ETag tag = ETag::Default;
    int layer = 0;
    bool CompareTag(ETag t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T> T* AddComponent();
    // Adds a component made by the type table (level data, Instantiate).
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->IsDestroyed()) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->IsDestroyed()) out.push_back(p);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `out` (cleared first), for callers that keep the list.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const ComponentList& components() const { return components_; }

    // First active object with this name, searching every loaded scene in hierarchy order.
    static GameObject* Find(std::string_view name);

    // Keeps `count` buffers of `length` characters for long names, for when no destroyed
    // object's name has one long enough: called as a level loads, before its play makes clones.
    static void StockNames(std::size_t count, std::size_t length);

private:
    friend class World;
    friend class Transform;
    friend class Object;
    friend class SceneFile;
    friend class Instantiator;
    GameObject();
    // Names the object `name` + `suffix` in the buffer of a destroyed object's long name
    // when its own is too small: a clone's name rarely fits in the string itself.
    void TakeName(std::string_view name, std::string_view suffix = {});
    Component* Attach(std::unique_ptr<Component> c, uint8_t hookMask);
    void RefreshActive();
    void SetScene(Scene* s);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string name_;
    Transform* transform_ = nullptr;
    ComponentList components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // A root in limbo (being loaded, or a template asset) is never active in the hierarchy.
    bool limbo_ = false;
    size_t worldIndex_ = 0;
    // Position in hierarchy order as of the World's last numbering (see World::Renumber).
    mutable uint64_t orderStamp_ = 0;
    mutable uint32_t order_ = 0;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_same_v<T, Transform>, "every GameObject has exactly one Transform");
    return static_cast<T*>(Attach(std::make_unique<T>(), HookMaskOf<T>()));
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return;
    for (auto& c : components_)
        if (auto* p = ComponentCast<T>(c.get()); p && !c->IsDestroyed()) out.push_back(p);
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren(out, includeInactive);
}

// The same walk as CollectInChildren, stopping at the first match without building a list.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    for (auto& c : components_)
        if (auto* p = ComponentCast<T>(c.get()); p && !c->IsDestroyed()) return p;
    for (Transform* child : transform_->children())
        if (T* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* p = t->gameObject().GetComponent<T>()) return p;
    return nullptr;
}

inline Transform& Component::transform() const { return gameObject_->transform(); }

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
