#pragma once
#include "platform/core/Behaviour.h"
#include "player/Player.h"

namespace game {

// Walks and turns the player every physics step from the input controller.
class PlayerController : public engine::Behaviour {
public:
    engine::Ref<Player> player;
    float movementSpeed = 3.0f;
    float scooterMovementSpeed = 4.5f;
    float footstepInterval = 0.5f;
    engine::Vector3 inputDirection{0, 0, 0};
    engine::Vector3 forcedDestination{0, 0, 0};
    int blockingLayers = ~0;  // layers whose solid colliders stop the character

    void Awake() override;
    void FixedUpdate() override;

    bool CanMove() const;
    bool IsMoving() const { return inputDirection != engine::Vector3::zero; }
    float GetMovementSpeed() const;
    EPlayerState GetState(EPlayerState s) const;

    static constexpr float nozzleReach = 8.0f;
    // Seam to the cable task (plugs reach 10 from their area); it arrives with the plugs.
    static inline std::function<bool(const Player&, const engine::Vector3& ahead)> isPlugOutOfBounds;
    static inline std::function<void(Player&)> snapPlug;

private:
    void AdjustRotation(bool isMoving);
    void FixLocationIfStuck();
    void CalculateYPosition();
    bool IsRopeOutOfBounds() const;
    void SnapRope();
    void Move(const engine::Vector3& delta);
    float nextFootstep = 0.0f;
};

}  // namespace game
