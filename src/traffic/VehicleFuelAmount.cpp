/*
 * Redraws the gauge over a vehicle each frame from the vehicle's own state. Update sets the
 * countdown, icon and fill bar, each skipped when its widget is not set, and LateUpdate then turns
 * the gauge to match the camera. Nothing here changes the vehicle.
 */
#include "traffic/VehicleFuelAmount.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Level.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "traffic/Vehicle.h"

namespace game {

// Rounds to whole milliseconds first, then cuts down to whole seconds: 65.4 becomes 65400 ms and
// reads 01:05, while 59.9 reads 00:59.
std::string VehicleFuelAmount::FormatTimer(float seconds) {
    long long ms = std::llround(std::fabs(static_cast<double>(seconds)) * 1000.0);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (ms / 60000) % 60, (ms / 1000) % 60);
    return text;
}

float VehicleFuelAmount::AffinityBonus() {
    // Staff affinity lengthens only the time shown; the deadline stays maxWaitingTime.
    GameManager* gm = GameManager::singleton.get();
    // The function is tested before the call because calling an empty std::function throws.
    // Without it, or without a game manager, the bonus is 0.
    return gm && affinitySum ? affinitySum() * gm->addVipTime : 0.0f;
}

void VehicleFuelAmount::Update() {
    BaseVehicle* v = vehicle.get();
    if (!v) return;
    bool showTimer = v->ShouldShowTimer();
    if (timer) timer->SetActive(showTimer);

    Level* level = Level::singleton.get();
    if (imageIcon) {
        auto* road = dynamic_cast<Vehicle*>(v);
        // A car spawned for the wash shows the wash icon even on an electric level, so this test
        // has to come first.
        if (road && road->isWashable) imageIcon->sprite = spriteWash;
        else if (level && level->useElectricPower) imageIcon->sprite = spriteEnergy;
        else imageIcon->sprite = spriteFuel;
    }

    if (showTimer && textTimer) {
        // With a maximum of 60, 57 already waited and a bonus of 10, the text shows 00:13, and the
        // low colour waits until this lengthened figure reaches the threshold.
        float remaining = static_cast<float>(v->maxWaitingTime) - v->currentWaitingTime + AffinityBonus();
        textTimer->text = FormatTimer(remaining);
        if (remaining <= static_cast<float>(lowThresholdAmount)) textTimer->color = colorLow;  // never set back
    }

    if (imageForeground) {
        // The bar takes a fraction, 30 of 60 giving 0.5, but the medium threshold below is
        // compared in fill units, not percent.
        imageForeground->fillAmount = v->currentFillable / static_cast<float>(v->maxFillableAmount);
        if (v->IsFilled()) imageForeground->color = colorFull;
        else if (v->currentFillable >= static_cast<float>(mediumThresholdAmount)) imageForeground->color = colorMedium;
        else imageForeground->color = colorLow;
    }
}

void VehicleFuelAmount::LateUpdate() {
    // Uses the camera's viewing direction rather than the direction to the camera, so gauges
    // across the screen all face the same way.
    if (engine::Camera* cam = engine::Camera::main()) transform().SetRotation(facing_.LookRotation(cam->transform().forward()));
}

FORECOURT_TYPE(VehicleFuelAmount, engine::Behaviour) {
    t.Field("vehicle", &VehicleFuelAmount::vehicle);
    t.Field("imageForeground", &VehicleFuelAmount::imageForeground);
    t.Field("imageIcon", &VehicleFuelAmount::imageIcon);
    t.Field("timer", &VehicleFuelAmount::timer);
    t.Field("textTimer", &VehicleFuelAmount::textTimer);
    t.Field("spriteFuel", &VehicleFuelAmount::spriteFuel);
    t.Field("spriteEnergy", &VehicleFuelAmount::spriteEnergy);
    t.Field("spriteWash", &VehicleFuelAmount::spriteWash);
    t.Field("lowThresholdAmount", &VehicleFuelAmount::lowThresholdAmount);
    t.Field("mediumThresholdAmount", &VehicleFuelAmount::mediumThresholdAmount);
    t.Field("colorFull", &VehicleFuelAmount::colorFull);
    t.Field("colorMedium", &VehicleFuelAmount::colorMedium);
    t.Field("colorLow", &VehicleFuelAmount::colorLow);
}

}  // namespace game
