/*
 * Follows the player with the camera and runs its tours. Travel picks a target and starts Tour,
 * which only sets the target, speed and isTraveling; LateUpdate does the moving, either pinning
 * the camera to the follow point or stepping it towards the target. PlayerController::CanMove
 * reads isTraveling and holds the player still meanwhile.
 */
#include "player/PlayerLook.h"

#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/CameraTravelEntity.h"
#include "player/Player.h"
#include "ui/UIMessage.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void PlayerLook::Awake() {
    if (!player) player = GetComponent<Player>();
    FindCamera();
}

void PlayerLook::Start() { FindCamera(); }

engine::Camera* PlayerLook::FindCamera() {
    // A camera that wakes after the player is not known when the player wakes: look again
    // until there is one.
    if (!camera) camera = engine::Camera::main();
    // The follow keeps the rotation the camera had when it was found.
    if (camera && rotationFrom_.get() != camera.get()) {
        originalRotation = camera->transform().rotation();
        rotationFrom_ = camera;
    }
    return camera.get();
}

Vector3 PlayerLook::GetLookAtCameraPosition() const {
    const engine::Camera* cam = camera ? camera.get() : engine::Camera::main();
    Vector3 c = cam ? cam->transform().position() : Vector3::zero;
    // Taking the player's own height keeps the line of sight level.
    return Vector3(c.x, transform().position().y, c.z);
}

bool PlayerLook::ShouldShowUIMessage(const CameraTravelEntity& entity) { return !entity.message.empty(); }

void PlayerLook::Travel(const CameraTravelEntity& entity) {
    Travel(entity.location.get(), entity.duration, entity.speed, ShouldShowUIMessage(entity) ? entity.message : std::string());
}

void PlayerLook::Travel(engine::Transform* location, int duration, float speed, const std::string& message) {
    FindCamera();
    Vector3 at = location ? location->position() : transform().position() + cameraOffset;
    Quaternion turn = location ? location->rotation() : originalRotation;
    StartCoroutine(Tour(at, turn, static_cast<float>(duration), speed));
    if (!message.empty()) UIMessage::Show(message);
}

engine::Coroutine PlayerLook::Tour(Vector3 position, Quaternion rotation, float seconds, float speed) {
    isTraveling = true;
    travelPosition = position;
    travelRotation = rotation;
    travelSpeed = speed;
    // The time covers the way out as well as the hold: at speed 5, a place 10 units off takes 2 s
    // to reach, so 3 s leave 1 s of hold.
    co_await engine::WaitForSeconds{seconds};
    // The player stood still all along, so this is where the follow resumes.
    travelPosition = transform().position() + cameraOffset;
    travelRotation = originalRotation;
    // The way back is twice as fast but is given only returnSeconds: at speed 5 that covers 10
    // units. LateUpdate closes any distance left in one frame once isTraveling is off.
    travelSpeed = 2.0f * speed;
    UIMessage::Hide();
    co_await engine::WaitForSeconds{returnSeconds};
    isTraveling = false;
    travelPosition = Vector3::zero;
}

void PlayerLook::LateUpdate() {
    engine::Camera* cam = FindCamera();
    if (!cam) return;
    engine::Transform& t = cam->transform();
    if (!isTraveling) {
        t.SetRotation(originalRotation);
        t.SetPosition(transform().position() + cameraOffset);
        return;
    }
    const float dt = engine::Time::deltaTime;
    // The turn rate in degrees per second is twice the travel speed: speed 5 gives 10 on the way
    // out and, with the doubled speed, 20 on the way back.
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), travelRotation, 2.0f * travelSpeed * dt));
    t.SetPosition(Vector3::MoveTowards(t.position(), travelPosition, travelSpeed * dt));
}

FORECOURT_TYPE(PlayerLook, engine::Behaviour) {
    t.Field("player", &PlayerLook::player);
    t.Field("cameraOffset", &PlayerLook::cameraOffset).Unit("units");
    t.Field("camera", &PlayerLook::camera);
}

}  // namespace game
