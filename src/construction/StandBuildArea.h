#pragma once
#include "construction/BaseBuildArea.h"

namespace game {

// The lemonade stand's spot; everything it adds is level data.
class StandBuildArea : public BaseBuildArea {};

}  // namespace game
