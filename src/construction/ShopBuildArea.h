#pragma once
#include "construction/BaseBuildArea.h"

namespace game {

// The kiosk's spot: once bought, walk-in customers start coming to the till.
class ShopBuildArea : public BaseBuildArea {
public:
    void Build(bool isLoadedFromCache) override;
    // The arrow points at the till's money point rather than the spot.
    void SetAsArrowTarget() override;
};

}  // namespace game
