#pragma once
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace game {

// A notification without arguments whose subscribers belong to scene objects: a subscriber
// whose owner has been destroyed is dropped instead of called.
class Notification {
public:
    void Subscribe(engine::Object* owner, std::function<void()> fn) {
        entries_.push_back({engine::Ref<engine::Object>(owner), owner == nullptr, std::move(fn)});
    }
    bool HasSubscribers() {
        Prune();
        return !entries_.empty();
    }
    void Raise() {
        Prune();
        std::vector<Entry> copy = entries_;  // a subscriber may subscribe others
        for (const Entry& e : copy)
            if ((e.unowned || e.owner) && e.fn) e.fn();
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        engine::Ref<engine::Object> owner;
        bool unowned;
        std::function<void()> fn;
    };
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return !e.unowned && !e.owner; });
    }
    std::vector<Entry> entries_;
};

}  // namespace game
