#include "platform/core/GameObject.h"

#include "platform/core/EraseLast.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

bool Component::CompareTag(ETag t) const { return gameObject_->tag == t; }

GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
    World& w = World::current();
    return w.CreateGameObject(name, w.activeScene(), false);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, uint8_t hookMask) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World::current().Track(raw);
    ++World::hierarchyChanges;
    transform_->StructureChanged();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        b->hookMask_ = hookMask;
        if (activeInHierarchy_) b->HandleActivated();
    }
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return Attach(type.create(), type.hookMask);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : !limbo_;
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    ++World::listingChanges;
    // Hooks may add or remove components and children; walk by index and re-check.
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour* b = components_[i]->AsBehaviour();
        if (!b || b->IsDestroyed()) continue;
        if (!activeInHierarchy_) b->HandleDeactivated();
        else if (activeInHierarchy_) b->HandleActivated();
        if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the job
    }
    // A copy of the children, since hooks may change the list: on the stack while it fits.
    const Transform::ChildList& list = transform_->children();
    const size_t n = list.size();
    constexpr size_t kInline = 16;
    Transform* inlined[kInline];
    PartVector<Transform*> more;
    Transform** kids = inlined;
    if (n > kInline) {
        more.assign(list.begin(), list.end());
        kids = more.data();
    } else {
        std::copy(list.begin(), list.end(), inlined);
    }
    for (size_t i = 0; i < n; ++i)
        if (Transform* child = kids[i]; !child->IsDestroyed() && child->parent() == transform_) child->gameObject().RefreshActive();
}

void GameObject::SetScene(Scene* s) {
    if (scene_ == s) return;
    ++World::hierarchyChanges;
    if (!transform_->parent()) {
        if (scene_) EraseLast(scene_->roots, this);
        if (s) s->roots.push_back(this);
    }
    scene_ = s;
    for (Transform* child : transform_->children()) child->gameObject().SetScene(s);
}

GameObject* GameObject::Find(std::string_view name) {
    World& w = World::current();
    bool isPath = name.find('/') != std::string_view::npos;
    for (GameObject* go : w.AllObjects(false)) {
        if (isPath) {
            if (go->transform().GetPath() == name) return go;
        } else if (go->name() == name) {
            return go;
        }
    }
    return nullptr;
}

}  // namespace engine
