#include "persistence/GlobalGameConfig.h"

namespace game {

float GlobalGameConfig::GetMaximum(EUpgradeType type) {
    // Staff kinds and the scooter are bought once; the rest run in steps of 0.3 up to 3.
    int v = static_cast<int>(type);
    if (v < 12 || type == EUpgradeType::Scooter) return 1.0f;
    if (v <= 22) return 3.0f;
    return 0.0f;
}

}  // namespace game
