/*
 * Searches the world for the player's look component on each call, so no reference is kept that
 * could go stale; without one, no tour is reported and the main camera is used.
 */
#include "ui/PlayerView.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "player/PlayerLook.h"

namespace game {

namespace {
PlayerLook* Look() { return engine::World::current().FindObjectOfType<PlayerLook>(); }
}  // namespace

bool PlayerView::IsTraveling() {
    PlayerLook* look = Look();
    return look && look->isTraveling;
}

engine::Camera* PlayerView::Camera() {
    PlayerLook* look = Look();
    if (look && look->camera) return look->camera.get();
    return engine::Camera::main();
}

}  // namespace game
