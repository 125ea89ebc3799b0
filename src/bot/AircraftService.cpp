/*
 * Flattens the pumps of all lanes and helipads into one list, skipping empty slots.
 */
#include "bot/AircraftService.h"

#include "core/GameManager.h"
#include "fuel/Pump.h"
#include "traffic/Helipad.h"
#include "traffic/HelipadSector.h"
#include "traffic/VehiclePath.h"

namespace game {

void ServablePumps(const GameManager& gm, std::vector<Pump*>& out) {
    // Clearing first lets a caller reuse one vector every frame without stale pumps from the
    // previous call.
    out.clear();
    for (const auto& path : gm.paths)
        if (path)
            for (const auto& pump : path->pumps)
                if (pump) out.push_back(pump.get());
    for (const auto& sector : gm.helipadSectors)
        if (sector)
            for (const auto& pad : sector->helipads)
                if (pad && pad->pump) out.push_back(pad->pump.get());
}

}  // namespace game
