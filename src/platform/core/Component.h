#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Tag.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Anything attached to a GameObject. Behaviours add the lifecycle hooks.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    // Defined with GameObject: every script asks it, often several times a step.
    inline Transform& transform() const;
    bool CompareTag(ETag tag) const;
    // The same as dynamic_cast<Behaviour*>(this), for the walks that ask it of every component.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    // Where the World's list of components of this dynamic type keeps it.
    int typeBucket_ = -1;
    int typeSlot_ = -1;
};

}  // namespace engine
