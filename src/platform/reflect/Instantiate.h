#pragma once
#include "platform/core/GameObject.h"

namespace engine {

// Deep copy of a hierarchy: every component is re-created from the type table and gets the
// original's reflected fields. References into the copied hierarchy point at the copies;
// references elsewhere are kept. The copy wakes (Awake, OnEnable) before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    const GameObject& go = component.gameObject();
    const auto& comps = go.components();
    size_t index = 0;
    while (index < comps.size() && comps[index].get() != &component) ++index;
    GameObject* copy = Instantiate(go, position, rotation, parent);
    return copy && index < copy->components().size() ? dynamic_cast<T*>(copy->components()[index].get()) : nullptr;
}

}  // namespace engine
