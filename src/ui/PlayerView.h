#pragma once

namespace engine {
class Camera;
}

namespace game {

// What the HUD needs of the player's camera: whether it is on a tour, and the camera that
// projects world points to the screen.
struct PlayerView {
    static bool IsTraveling();
    static engine::Camera* Camera();
};

}  // namespace game
