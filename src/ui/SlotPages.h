#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "ui/UISlotUpgrade.h"

namespace game {

// Whether a slot on `page` (its grandparent) still sells something the player can afford
// at the slot's base cost: the attention marks of the tab buttons.
bool HasAffordableSlotOnPage(const std::vector<engine::Ref<UISlotUpgrade>>& slots, const engine::GameObject* page);

}  // namespace game
