/*
 * Moves and turns the player once per physics step. FixedUpdate first lifts the player to the
 * ground, then handles victory, or reads input while the game is in progress, and falls through to
 * the idle pose when nothing moves. CanMove shuts out input during a camera tour or while a forced
 * destination is set, and FixLocationIfStuck works that destination off. PlayerInteraction calls
 * CanMove and IsMoving to decide whether the player may pay.
 */
#include "player/PlayerController.h"

#include "core/ControllerManager.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/SoundManager.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "persistence/GlobalGameConfig.h"
#include "persistence/Profile.h"
#include "player/PlayerLook.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/sdk/QuarnKit.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void PlayerController::Awake() {
    if (!player) player = GetComponent<Player>();
}

// The zero vector means that no destination is forced, so the world origin itself cannot serve as
// one.
bool PlayerController::CanMove() const {
    const PlayerLook* look = player ? player->look.get() : nullptr;
    return forcedDestination == Vector3::zero && !(look && look->isTraveling);
}

float PlayerController::GetMovementSpeed() const {
    return Profile::instance().hasEquippedScooter ? scooterMovementSpeed : movementSpeed;
}

// Scooter replaces Idle as well as Run, so the state does not tell whether a rider moves; IsMoving
// does.
EPlayerState PlayerController::GetState(EPlayerState s) const {
    return Profile::instance().hasEquippedScooter ? EPlayerState::Scooter : s;
}

void PlayerController::CalculateYPosition() {
    Level* level = Level::singleton.get();
    if (!level || !level->terrain) return;
    float ground = level->terrain->transform().position().y;
    Vector3 p = transform().position();
    // Only lifts: a player above the ground height is left where it is.
    if (ground > p.y) transform().SetPosition(Vector3(p.x, ground, p.z));
}

void PlayerController::AdjustRotation(bool isMoving) {
    Vector3 e = transform().rotation().eulerAngles();
    bool lean = isMoving && Profile::instance().hasEquippedScooter;
    float pitch = lean ? 30.0f : 0.0f;
    // Leaning is quicker than straightening: taken alone, 0 to 30 degrees needs 0.25 s at 120
    // degrees per second, and the way back needs 1 s at 30.
    float rate = lean ? 120.0f : 30.0f;
    Quaternion target = Quaternion::Euler(pitch, e.y, e.z);
    transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), target, rate * Time::fixedDeltaTime));
}

void PlayerController::FixLocationIfStuck() {
    if (forcedDestination == Vector3::zero) return;
    Vector3 p = transform().position();
    if (Vector3::Distance(p, forcedDestination) <= 0.1f) {
        forcedDestination = Vector3::zero;
        return;
    }
    // Goes at 20 units per second and bypasses Move, so blockingLayers is not consulted.
    // MoveTowards does not overshoot, and a later step finds the distance within 0.1 and gives
    // control back.
    transform().SetPosition(Vector3::MoveTowards(p, forcedDestination, 20.0f * Time::fixedDeltaTime));
}

void PlayerController::Move(const Vector3& delta) {
    engine::Collider* c = player ? player->collider.get() : nullptr;
    if (c) engine::Physics::MoveCharacter(*c, delta, blockingLayers);
    else transform().SetPosition(transform().position() + delta);
}

bool PlayerController::IsRopeOutOfBounds() const {
    const Player* p = player.get();
    if (!p) return false;
    // Looking one direction vector ahead stops the player before the reach, facing back is free.
    Vector3 ahead = transform().position() + inputDirection;
    // A pistol in hand settles the answer and the plug is not asked about. With an input of length
    // 1 and the player 7.5 from the pump, heading straight away gives 8.5 and stops, while heading
    // straight back gives 6.5 and passes.
    if (Pistol* pistol = p->currentPistol.get()) {
        Pump* pump = pistol->pump.get();
        return pump && Vector3::Distance(ahead, pump->transform().position()) >= nozzleReach;
    }
    return isPlugOutOfBounds && isPlugOutOfBounds(*p, ahead);
}

void PlayerController::SnapRope() {
    // Outside this cohort the rope stays in hand and the player is merely held at its reach.
    if (engine::QuarnKit::GetPlayerCohort() != GlobalGameConfig::IdABTestRopeSnapping) return;
    Player* p = player.get();
    if (!p) return;
    if (Pistol* pistol = p->currentPistol.get()) {
        if (Pump* pump = pistol->pump.get()) pump->PutBackPistol();
        return;
    }
    if (snapPlug) snapPlug(*p);
}

void PlayerController::FixedUpdate() {
    Player* p = player.get();
    if (!p) return;
    CalculateYPosition();
    GameManager* gm = GameManager::singleton.get();
    if (gm && gm->IsVictory()) {
        engine::Camera* cam = engine::Camera::main();
        if (cam) {
            Vector3 c = cam->transform().position();
            // The target takes the player's own height, so the player turns to the camera without
            // tilting up.
            transform().LookAt(Vector3(c.x, transform().position().y, c.z));
        }
        AdjustRotation(false);
        p->state = EPlayerState::Victory;
        return;
    }
    if (gm && gm->IsInProgress()) {
        if (CanMove()) {
            IInputController* input = ControllerManager::input.get();
            inputDirection = input ? input->GetDirection() : Vector3::zero;
            if (IsMoving()) {
                AdjustRotation(true);
                Quaternion look = Quaternion::LookRotation(inputDirection, Vector3::up);
                // Each step covers 15% of the angle that is left: 90 degrees become 76.5, then
                // about 65. Move below follows the facing and not the input, so the path curves
                // during a turn.
                transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, 0.15f));
                p->state = GetState(EPlayerState::Run);
                // Tested after the turn and before the move, so a player held at the reach can
                // still face about and walk back.
                if (IsRopeOutOfBounds()) {
                    SnapRope();
                    return;
                }
                Move(transform().forward() * GetMovementSpeed() * Time::fixedDeltaTime);
                // nextFootstep starts at 0, so the first step sounds at once and later ones at
                // least footstepInterval apart.
                if (!Profile::instance().hasEquippedScooter && Time::time >= nextFootstep) {
                    if (SoundManager* s = SoundManager::singleton.get()) s->PlayEffect(s->GetRandomFootstep());
                    nextFootstep = Time::time + footstepInterval;
                }
                return;
            }
        } else {
            FixLocationIfStuck();
        }
    }
    AdjustRotation(false);
    p->state = GetState(EPlayerState::Idle);
}

FORECOURT_TYPE(PlayerController, engine::Behaviour) {
    t.Field("player", &PlayerController::player);
    t.Field("movementSpeed", &PlayerController::movementSpeed).Unit("units/s");
    t.Field("scooterMovementSpeed", &PlayerController::scooterMovementSpeed).Unit("units/s");
    t.Field("footstepInterval", &PlayerController::footstepInterval).Unit("s");
    t.Field("blockingLayers", &PlayerController::blockingLayers).Doc("layer mask of solid colliders that stop the player");
}

}  // namespace game
