#include "platform/core/GameObject.h"

#include "platform/core/EraseLast.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

bool Component::CompareTag(ETag t) const { return gameObject_->tag == t; }

namespace {
// Long names of destroyed objects, kept for their buffers. Never freed, so objects destroyed
// while statics are torn down still find it.
std::vector<std::string>& SpareNames() {
    static auto* names = new std::vector<std::string>();
    return *names;
}
constexpr size_t kSpareNames = 4096;

// Buffers made ahead by StockNames, each of the same length.
std::vector<std::string>& StockedNames() {
    static auto* names = new std::vector<std::string>();
    return *names;
}
}  // namespace

void GameObject::StockNames(std::size_t count, std::size_t length) {
    std::vector<std::string>& stock = StockedNames();
    if (!stock.empty() && stock.back().capacity() < length) stock.clear();
    stock.reserve(count);
    while (stock.size() < count) {
        stock.emplace_back();
        stock.back().reserve(length);
    }
}

GameObject::GameObject() {
    named_ = true;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    if (name_.capacity() > std::string().capacity()) {
        std::vector<std::string>& spare = SpareNames();
        if (spare.size() < kSpareNames) spare.push_back(std::move(name_));
    }
}

void GameObject::TakeName(std::string_view name, std::string_view suffix) {
    const size_t needed = name.size() + suffix.size();
    std::vector<std::string>& spare = SpareNames();
    if (needed > name_.capacity()) {
        // Any of the last few given back will do: a long clone name need not wait until a
        // buffer of its length happens to be the last one.
        const size_t look = std::min<size_t>(spare.size(), 16);
        for (size_t k = 0; k < look; ++k) {
            std::string& s = spare[spare.size() - 1 - k];
            if (s.capacity() < needed) continue;
            name_.swap(s);
            s.swap(spare.back());
            spare.pop_back();
            break;
        }
        std::vector<std::string>& stock = StockedNames();
        if (needed > name_.capacity() && !stock.empty() && needed <= stock.back().capacity()) {
            name_.swap(stock.back());
            stock.pop_back();
        }
    }
    name_.assign(name);
    name_.append(suffix);
}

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
