#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace game {

class BarrelDropOffArea;
class EntityBackpack;

// A barrel carrier: the player or an oil assistant.
class IOilLocationEntity {
public:
    virtual ~IOilLocationEntity() = default;
    virtual EntityBackpack* GetBackpack() const = 0;
    // The drop-off areas the carrier stands in; the areas keep the list.
    virtual std::vector<engine::Ref<BarrelDropOffArea>>& GetDropOffAreas() = 0;
    virtual bool IsPlayer() const = 0;
};

}  // namespace game
