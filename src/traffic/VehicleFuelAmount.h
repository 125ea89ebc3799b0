#pragma once
#include <functional>
#include <string>

#include "core/TurnCache.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class BaseVehicle;

// The gauge over a vehicle: fill bar, fuel/energy/wash icon and the VIP countdown.
class VehicleFuelAmount : public engine::Behaviour {
public:
    engine::Ref<BaseVehicle> vehicle;
    engine::Ref<engine::Image> imageForeground;  // fill bar
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::GameObject> timer;
    engine::Ref<engine::Text> textTimer;
    std::string spriteFuel, spriteEnergy, spriteWash;
    int lowThresholdAmount = 5;
    int mediumThresholdAmount = 30;
    engine::Color colorFull = engine::Color::green;
    engine::Color colorMedium = engine::Color::yellow;
    engine::Color colorLow = engine::Color::red;

    void Update() override;
    void LateUpdate() override;

    // "mm:ss" of a span of seconds; negative spans read as 00:00.
    static std::string FormatTimer(float seconds);
    // Total affinity of the hired staff; the staff code installs it until the game manager
    // answers it itself.
    static inline std::function<float()> affinitySum;

private:
    TurnCache facing_;  // turned to the camera
    static float AffinityBonus();
};

}  // namespace game
