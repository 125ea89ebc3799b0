/*
 * Answers whether at least one helipad of a group has an active pump; unset entries are skipped
 * and an empty group gives false.
 */
#include "traffic/HelipadSector.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"
#include "traffic/Helipad.h"

namespace game {

bool HelipadSector::HasActivePumps() const {
    return std::any_of(helipads.begin(), helipads.end(), [](const auto& h) { return h && h->HasActivePump(); });
}

FORECOURT_TYPE(HelipadSector, engine::Behaviour) { t.Field("helipads", &HelipadSector::helipads); }

}  // namespace game
