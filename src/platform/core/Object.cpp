#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/BlockLists.h"
#include "platform/core/ChangeWatch.h"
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
    genData_ = g.data();
    genCount_ = g.size();
    return {static_cast<uint32_t>(g.size() - 1), 1};
}

void ObjectRegistry::Release(Handle h) {
    if (!IsAlive(h)) return;
    auto& g = gens();
    if (++g[h.slot] == 0) g[h.slot] = 1;
    freeSlots().push_back(h.slot);
}

namespace {
int nextInstanceId = 1;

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

void Object::StockNames(std::size_t count, std::size_t length) {
    std::vector<std::string>& stock = StockedNames();
    if (!stock.empty() && stock.back().capacity() < length) stock.clear();
    stock.reserve(count);
    while (stock.size() < count) {
        stock.emplace_back();
        stock.back().reserve(length);
    }
}

void Object::TakeName(std::string_view name, std::string_view suffix) {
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

void* Object::operator new(std::size_t size) { return memory::objects.Take(size); }

void Object::operator delete(void* p, std::size_t size) noexcept { memory::objects.Give(p, size); }

Object::Object() : instanceId_(nextInstanceId++), handle_(ObjectRegistry::Acquire()) {}

Object::~Object() {
    if (!destroyed_) ObjectRegistry::Release(handle_);
    if (name_.capacity() > std::string().capacity()) {
        std::vector<std::string>& spare = SpareNames();
        if (spare.size() < kSpareNames) spare.push_back(std::move(name_));
    }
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
    Transform* root = go->transform().root();
    root->gameObject().SetScene(World::current().dontDestroyScene());
}

}  // namespace engine
