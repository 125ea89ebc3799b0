#pragma once

namespace game {

// A pooled object resets itself before it goes back to its free list.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void PrepareForPool() = 0;
};

}  // namespace game
