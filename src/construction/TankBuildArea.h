#pragma once
#include "construction/BaseBuildArea.h"

namespace game {

// A spot that builds an oil tank.
class TankBuildArea : public BaseBuildArea {
public:
    void Build(bool isLoadedFromCache) override;
};

}  // namespace game
