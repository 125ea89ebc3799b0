#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace game {

class CameraTravelEntity;
class Player;

// Keeps the camera on the player at a fixed offset and angle, and takes it on tours: out to a
// point of interest, a hold, and back. The player cannot move while a tour runs.
class PlayerLook : public engine::Behaviour {
public:
    engine::Ref<Player> player;
    engine::Vector3 cameraOffset{0, 22, -22};
    engine::Ref<engine::Camera> camera;
    bool isTraveling = false;

    static constexpr float returnSeconds = 1.0f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Travel(const CameraTravelEntity& entity);
    // A tour to `location` (back to the follow point when absent), with an optional banner.
    void Travel(engine::Transform* location, int duration, float speed, const std::string& message);
    // Where the player looks in its victory pose: the camera at the player's height.
    engine::Vector3 GetLookAtCameraPosition() const;
    static bool ShouldShowUIMessage(const CameraTravelEntity& entity);

private:
    engine::Camera* FindCamera();
    engine::Coroutine Tour(engine::Vector3 position, engine::Quaternion rotation, float seconds, float speed);
    engine::Vector3 travelPosition{0, 0, 0};
    engine::Quaternion travelRotation = engine::Quaternion::identity;
    engine::Quaternion originalRotation = engine::Quaternion::identity;
    float travelSpeed = 5.0f;
    engine::Ref<engine::Camera> rotationFrom_;  // the camera originalRotation was read from
};

}  // namespace game
