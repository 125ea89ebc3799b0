#pragma once
#include "platform/core/World.h"

namespace engine {

// The current World's instance of a system, made and joined on first use (World::Service).
template <class T>
class WorldService {
public:
    static T& Get() { return World::current().Service<T>(); }
    // Null when there is no World or nothing has asked for one yet.
    static T* Find() {
        World* w = World::instance();
        return w ? w->FindService<T>() : nullptr;
    }
};

}  // namespace engine
