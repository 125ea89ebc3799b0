#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Object.h"

namespace game {

// A notification without arguments whose subscribers belong to scene objects: a subscriber
// whose owner has been destroyed is dropped instead of called.
class Notification {
public:
    void Subscribe(engine::Object* owner, std::function<void()> fn) {
        // From the engine's lists: vehicles subscribe as they come and go all through play.
        // Dropping the gone ones first lets their memory serve the new entry.
        Prune();
        entries_.push_back(std::allocate_shared<Entry>(engine::PartAllocator<Entry>(),
                                                       Entry{engine::Ref<engine::Object>(owner), owner == nullptr, std::move(fn)}));
    }
    bool HasSubscribers() {
        Prune();
        return !entries_.empty();
    }
    // Calls the subscribers there were when it began: a subscriber may subscribe others.
    // The snapshot shares the entries instead of copying their functions, and the outermost
    // raise keeps its list, so raising allocates nothing.
    void Raise() {
        Prune();
        std::vector<std::shared_ptr<Entry>> nested;
        const bool outermost = !raising_;
        std::vector<std::shared_ptr<Entry>>& snapshot = outermost ? snapshot_ : nested;
        raising_ = true;
        snapshot.assign(entries_.begin(), entries_.end());
        for (const auto& e : snapshot)
            if ((e->unowned || e->owner) && e->fn) e->fn();
        if (!outermost) return;
        snapshot_.clear();
        raising_ = false;
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        engine::Ref<engine::Object> owner;
        bool unowned;
        std::function<void()> fn;
    };
    void Prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->unowned && !e->owner; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> snapshot_;
    bool raising_ = false;
};

}  // namespace game
