/*
 * Copies the spot's remaining amount into the label on each frame, then turns the price to match
 * the camera's direction.
 */
#include "construction/UIBuildPrice.h"

#include "construction/BaseBuildArea.h"
#include "core/Utils.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "player/Player.h"
#include "player/PlayerLook.h"

namespace game {

void UIBuildPrice::Update() {
    if (buildArea && textAmount)
        textAmount->text = priceText_.Of(static_cast<float>(buildArea->amountLeft), [](float v) { return Utils::AbbreviateNumber(v); });
}

void UIBuildPrice::LateUpdate() {
    if (!price) return;
    Player* player = Player::singleton.get();
    // The player's own camera comes first; the main camera stands in while the player, its look or
    // that camera is missing.
    engine::Camera* camera = player && player->look && player->look->camera ? player->look->camera.get() : engine::Camera::main();
    if (camera) price->transform().SetRotation(facing_.LookRotation(camera->transform().forward()));
}

FORECOURT_TYPE(UIBuildPrice, engine::Behaviour) {
    t.Field("buildArea", &UIBuildPrice::buildArea);
    t.Field("price", &UIBuildPrice::price);
    t.Field("textAmount", &UIBuildPrice::textAmount);
}

}  // namespace game
