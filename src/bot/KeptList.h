#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace game {

// The components of type T in the current world, in the order FindObjectsOfType lists them,
// searched for again only after the hierarchy changed. Every new object or component, every
// move in the tree and every object leaving limbo bumps World::hierarchyChanges, so nothing
// can join the list without a bump; what goes away reads null and is skipped. The bot asks
// for the same few kinds every frame, while the level's tree rarely changes.
template <class T>
class KeptList {
public:
    // The live ones into `out`; with `includeInactive` false only those active in the hierarchy.
    void Fill(std::vector<T*>& out, bool includeInactive = false) {
        Refresh();
        out.clear();
        for (const engine::Ref<T>& ref : all_) {
            T* c = ref.get();
            if (!c || c->gameObject().IsDestroyed()) continue;
            if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(c);
        }
    }

private:
    void Refresh() {
        engine::World& world = engine::World::current();
        if (world.serial() == worldSerial_ && engine::World::hierarchyChanges == listedAt_) return;
        world.FindObjectsOfType(found_, true);
        all_.assign(found_.begin(), found_.end());
        worldSerial_ = world.serial();
        listedAt_ = engine::World::hierarchyChanges;
    }

    uint64_t worldSerial_ = 0;
    uint64_t listedAt_ = 0;
    std::vector<engine::Ref<T>> all_;
    std::vector<T*> found_;
};

}  // namespace game
