#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

class CustomerCheckpoint;
class CustomerSpawnLocation;

// A walk through the building: the checkpoints below it, in hierarchy order, and a pool of
// customers (three of each of the level's templates) waiting to walk it.
class CustomerPath : public engine::Behaviour {
public:
    engine::Ref<CustomerSpawnLocation> spawnLocation;
    std::vector<engine::Ref<CustomerCheckpoint>> checkpoints;
    std::vector<engine::Ref<engine::GameObject>> objectPool;

    static constexpr int copiesPerTemplate = 3;

    void Awake() override;
    void Start() override;

    // Puts a random pooled customer at the spawn point, walking to the first checkpoint.
    void SpawnCustomer();

private:
    void FillPool();
    bool isPoolFilled = false;
};

}  // namespace game
