#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/fx/Ease.h"

namespace engine {

// Runs the current World's tweens once per frame, before Update.
class TweenSystem : public WorldSystem {
public:
    struct Entry {
        uint64_t id = 0;
        Ref<Object> target;
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void()> onComplete;
        float from = 0.0f, to = 0.0f;
        float duration = 0.0f, delay = 0.0f, elapsed = 0.0f;
        EEase ease = EEase::OutQuad;
        bool unscaled = false;
        bool started = false;
        bool dead = false;
    };

    static TweenSystem& current();
    static TweenSystem* Find();

    uint64_t Add(Entry e);
    Entry* Get(uint64_t id);  // null once finished or killed
    void Kill(uint64_t id, bool complete);
    int KillTarget(const Object& target, bool complete);
    int activeCount() const;

    void PreUpdate() override;

private:
    // Marks the entry dead first, so a callback that kills or adds tweens is safe.
    void Finish(size_t index, bool complete);

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
