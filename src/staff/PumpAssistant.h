#pragma once
#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "staff/Assistant.h"

namespace game {

class BaseVehicle;

// An assistant that carries pump nozzles to vehicles, as the player does.
class PumpAssistant : public Assistant, public IPumpLocationEntity {
public:
    PumpAssistant* AsPumpAssistant() final { return this; }
    engine::Ref<engine::Transform> pumpHandLocation;
    engine::Ref<Pistol> currentPistol;

    void Update() override;

    // Hangs a carried nozzle back on its pump.
    void GetBack();

    // IPumpLocationEntity
    Pistol* GetCurrentPistol() const override { return currentPistol.get(); }
    void SetCurrentPistol(Pistol* pistol) override;
    engine::Transform* GetPumpHandLocation() const override { return pumpHandLocation.get(); }
    bool IsPlayer() const override { return false; }

protected:
    // A carried nozzle hangs in its hand and would go with it.
    void OnLeave() override { GetBack(); }

private:
    // The vehicle this assistant last plugged a nozzle into, until it is full or unplugged.
    engine::Ref<BaseVehicle> servedVehicle;
    engine::Ref<Pistol> servedPistol;
};

}  // namespace game
