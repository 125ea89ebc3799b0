// Content check for car-wash lanes: each way a wash can be set up so that it silently never
// gets a car, or gets one that never leaves, is named here instead of found by playing.
#include <algorithm>

#include "core/GameManager.h"
#include "core/Level.h"
#include "platform/content/ContentCheck.h"
#include "traffic/Vehicle.h"
#include "traffic/WasherVehicleLocation.h"
#include "traffic/WasherVehiclePath.h"
#include "traffic/WasherVehicleSpawnLocation.h"
#include "traffic/Washable.h"

namespace game {

namespace {

// Gathers the components of one type from under every root, in root order. The pointers belong to
// the scene, not to the list.
template <class T>
std::vector<T*> All(const std::vector<engine::GameObject*>& roots) {
    std::vector<T*> out;
    for (engine::GameObject* r : roots)
        for (T* c : r->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

// Each fault is added on its own rather than stopping at the first, so one run names everything
// wrong with the lane.
void CheckLane(const std::string& at, const WasherVehiclePath& lane, const std::vector<GameManager*>& managers,
               std::vector<std::string>& errors) {
    if (!lane.washer) errors.push_back(at + ".washer: not set");
    if (!lane.vehicleLocation) errors.push_back(at + ".vehicleLocation: not set, so the lane never counts as free");
    // The cast gives null both for an unset location and for one of another type, so this one
    // message covers both.
    if (!dynamic_cast<const WasherVehicleSpawnLocation*>(lane.spawnLocation.get()))
        errors.push_back(at + ".spawnLocation: not a WasherVehicleSpawnLocation, so no car is sent to the wash");
    if (!lane.initialSpawnLocation)
        errors.push_back(at + ".initialSpawnLocation: not set, so the lane's first car has nowhere to appear");
    // The lane is matched by address, and one manager listing it is enough. A scene without a
    // manager therefore reports every wash lane as unlisted.
    const bool listed = std::any_of(managers.begin(), managers.end(), [&](const GameManager* gm) {
        return std::any_of(gm->washerPaths.begin(), gm->washerPaths.end(),
                           [&](const auto& p) { return p.get() == &lane; });
    });
    if (!listed) errors.push_back(at + ": not in GameManager.washerPaths, so no car is sent to it");
}

// Checks the level's vehicle templates that may go to the wash, and that at least one of them can
// really be washed.
void CheckTemplates(const std::string& file, const Level& level, std::vector<std::string>& errors) {
    const std::string at = file + ": " + level.transform().GetPath() + ": Level.vehicles";
    bool anyWashable = false;
    for (size_t i = 0; i < level.vehicles.size(); ++i) {
        auto* car = dynamic_cast<Vehicle*>(level.vehicles[i].get());
        // Empty entries and templates that are not road vehicles are passed over silently, as are
        // cars barred from the wash.
        if (!car || !car->canWash) continue;
        // The index is that of the full vehicle list, skipped entries included, so [3] is the
        // fourth entry as the level holds it.
        const std::string where = at + "[" + std::to_string(i) + "]";
        const Washable* w = car->GetComponent<Washable>();
        if (!w) {
            errors.push_back(where + ": '" + car->gameObject().name() +
                             "' may go to the wash (canWash) but has no Washable, so it would drive through unwashed");
            continue;
        }
        // Set before the number checks, so a template with a bad speed or amount gets its own
        // message without also raising the one about no washable template.
        anyWashable = true;
        // Written as a negated comparison so that NaN is reported too; a plain test for 0 or less
        // would let it through.
        if (!(w->washingSpeed > 0.0f))
            errors.push_back(where + ": Washable.washingSpeed: must be above 0, or the car never leaves the wash");
        if (w->cashAmountPerCharge < 1 || w->cashAmountPerCharge > 100)
            errors.push_back(where + ": Washable.cashAmountPerCharge: must be 1 to 100 (each is a bill in the air)");
        if (w->vipCashMultiplier < 1 || w->vipCashMultiplier > 100)
            errors.push_back(where + ": Washable.vipCashMultiplier: must be 1 to 100");
    }
    if (!anyWashable) errors.push_back(at + ": no template can be washed, so the wash lanes never get a car");
}

void CheckWash(const std::string& file, const std::vector<engine::GameObject*>& roots, std::vector<std::string>& errors) {
    const std::vector<WasherVehiclePath*> lanes = All<WasherVehiclePath>(roots);
    // A scene without wash lanes owes nothing to these rules, so its templates need not be
    // washable.
    if (lanes.empty()) return;
    const std::vector<GameManager*> managers = All<GameManager>(roots);
    for (const WasherVehiclePath* lane : lanes)
        CheckLane(file + ": " + lane->transform().GetPath() + ": WasherVehiclePath", *lane, managers, errors);
    for (const WasherVehicleLocation* spot : All<WasherVehicleLocation>(roots))
        if (!spot->washer)
            errors.push_back(file + ": " + spot->transform().GetPath() + ": WasherVehicleLocation.washer: not set");
    // Templates are checked once per level, not per lane, so several lanes do not repeat the same
    // message.
    for (const Level* level : All<Level>(roots)) CheckTemplates(file, *level, errors);
}

// The initializer runs during static initialization and adds the rule without any explicit call;
// the returned true only gives the constant a value.
const bool registered = [] {
    engine::ContentCheck::AddSceneRule(CheckWash);
    return true;
}();

}  // namespace

}  // namespace game
