#pragma once
#include "platform/core/Behaviour.h"

namespace game {

class CustomerPath;

// Sends a customer down its path every few seconds (the level's customer spawn interval),
// once the kiosk is built and while the till has room.
class CustomerSpawnLocation : public engine::Behaviour {
public:
    engine::Ref<CustomerPath> path;

    void Start() override;
    virtual void Spawn();

private:
    bool CanSpawn() const;
};

}  // namespace game
