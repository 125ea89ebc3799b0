#pragma once
#include "platform/reflect/Enum.h"

namespace engine {

// Collider tags. Level data names them by the enumerator's name.
FORECOURT_ENUM(ETag,
    Default = 0,
    PumpSensor = 1,
    FrontSensor = 2,
    Vehicle = 3,
    Player = 4,
    BarrelLocation = 5,
    BarrelTravelLocation = 6,
    BarrelDestinationLocation = 7,
    FillupArea = 8,
    CenterSensor = 9,
    BoundingSensor = 10)

}  // namespace engine
