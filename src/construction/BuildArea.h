#pragma once
#include "construction/BaseBuildArea.h"

namespace game {

class Pump;

// A spot that builds a pump: the hose appears, and a lane waiting for its first pump gets
// its first car.
class BuildArea : public BaseBuildArea {
public:
    engine::Ref<Pump> pump;
    engine::Ref<engine::GameObject> rope;

    void Build(bool isLoadedFromCache) override;
};

}  // namespace game
