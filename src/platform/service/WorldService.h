#pragma once
#include <memory>

#include "platform/core/World.h"

namespace engine {

// One instance of a WorldSystem per World, made and attached on first use. When a new World
// replaces the old one, the next Get() starts afresh: state never leaks between Worlds.
template <class T>
class WorldService {
public:
    static T& Get() {
        Slot& s = slot();
        World& w = World::current();
        if (!s.system || s.serial != w.serial()) {
            // The World that held the old instance is gone; nothing to detach from.
            s.system = std::make_unique<T>();
            s.serial = w.serial();
            w.AddSystem(s.system.get());
        }
        return *s.system;
    }
    // The current World's instance, or null when nothing has asked for one yet.
    static T* Find() {
        Slot& s = slot();
        World* w = World::instance();
        return (w && s.system && s.serial == w->serial()) ? s.system.get() : nullptr;
    }

private:
    struct Slot {
        std::unique_ptr<T> system;
        uint64_t serial = 0;
    };
    static Slot& slot() {
        static Slot s;
        return s;
    }
};

}  // namespace engine
