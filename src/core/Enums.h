/*
 * Gives the vehicle and assistant kinds explicitly written, reflected values.
 */
#pragma once
#include "platform/reflect/Enum.h"

namespace game {

FORECOURT_ENUM(EVehicleType, Regular = 0, Diesel = 1, Helicopter = 2, Airplane = 3)

FORECOURT_ENUM(EAssistantType, Pump = 0, Oil = 1)

}  // namespace game
