#pragma once
#include <vector>

#include "core/KeptFloatText.h"
#include "core/TurnCache.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextMesh.h"

namespace game {

class BaseVehicle;
class Pistol;
class PumpPlayerLocation;
class PumpVehicleLocation;
class VehiclePath;

// Only picks the body material.
FORECOURT_ENUM(EPumpType, Regular = 0, Electric = 1, Diesel = 2, Aircraft = 3)

// Fills the vehicle its vehicle location assigned, through its nozzle: accrues the takings,
// draws oil every physics step, and when the fill-up ends has the vehicle pay and hangs the
// nozzle back. Empty tanks, and rush hour for anyone but a VIP, end the service at once.
class Pump : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;  // looping pumping sound
    engine::Ref<engine::Renderer> renderer;        // body
    engine::Ref<Pistol> pistol;
    std::vector<engine::Ref<PumpPlayerLocation>> playerLocations;    // collected from descendants
    std::vector<engine::Ref<PumpVehicleLocation>> vehicleLocations;  // collected from descendants
    engine::Ref<engine::GameObject> emptyIndicator;
    std::vector<engine::Ref<engine::TextMesh>> amounts;  // takings displays
    engine::Ref<engine::Transform> moneySpawnLocation;   // centre of where paid bills land
    EPumpType type = EPumpType::Regular;
    engine::Material gasMaterial;
    engine::Material electricMaterial;

    float dollars = 0.0f;  // takings of the current fill-up so far
    engine::Ref<VehiclePath> path;  // lane among the ancestors; null on a helipad
    bool isOccupied = false;
    engine::Vector3 originalPistolPosition;
    engine::Quaternion originalPistolRotation = engine::Quaternion::identity;
    engine::Ref<BaseVehicle> currentVehicle;
    float fillUpTimeElapsed = 0.0f;
    float fillUpLerpDuration = 2.0f;  // s for one complete fill-up
    float nextFillUpVibrationTime = 0.0f;
    float oliAdd = 1.0f;  // payout multiplier of the current service

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // The station's tanks are dry (or there is no game manager); concerns every pump at once.
    static bool IsEmpty();
    bool IsAvailableForFillup() const { return !IsEmpty() && !isOccupied; }
    bool IsPistolInPlace() const;
    BaseVehicle* GetAttachedVehicleToPistol() const;
    void PutBackPistol();
    void Clear();
    PumpVehicleLocation* GetVehicleLocation() const;
    PumpPlayerLocation* GetPlayerLocation() const;
    // Position in the lane's pump list (0 = nearest the exit); -1 off a lane.
    int GetIndex() const;
    void OnChangeSpeed();

    float baseFillUpLerpDuration() const { return baseFillUpLerpDuration_; }

private:
    KeptFloatText dollarsText_;
    TurnCache facing_;  // the empty sign turned to the camera
    void GiveGas();
    void OnVehicleFilled();
    void PulseWhilePlayerFills(BaseVehicle& vehicle);
    bool IsStreamRendering() const;

    float baseFillUpLerpDuration_ = 2.0f;
};

}  // namespace game
