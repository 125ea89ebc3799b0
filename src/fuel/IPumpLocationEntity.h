#pragma once

namespace engine {
class Transform;
}

namespace game {

class Pistol;

// A carrier of pump nozzles: the player and the pump assistants.
class IPumpLocationEntity {
public:
    virtual ~IPumpLocationEntity() = default;
    virtual Pistol* GetCurrentPistol() const = 0;
    virtual void SetCurrentPistol(Pistol* pistol) = 0;
    virtual engine::Transform* GetPumpHandLocation() const = 0;
    virtual bool IsPlayer() const = 0;
};

}  // namespace game
