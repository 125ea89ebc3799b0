/*
 * Takes a staff member from record to departure: InitPeople copies identity and traits into the
 * component, Start gives an extra assistant a time limit, and Leave takes it off the roster and
 * destroys it. A static initialiser also hands VehicleFuelAmount a function that reads the staff's
 * total affinity. Derived kinds join in through OnLeave, which runs while the object still exists.
 */
#include "staff/Assistant.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"
#include "staff/AssistantAnimation.h"
#include "staff/AssistantController.h"
#include "traffic/VehicleFuelAmount.h"

namespace game {

namespace {
// VIP timers show extra time for the staff's total affinity.
const bool affinityInstalled = [] {
    // The manager is looked up on each call, so this can be installed before one exists; the sum
    // is then 0.
    VehicleFuelAmount::affinitySum = [] {
        GameManager* gm = GameManager::singleton.get();
        return gm ? gm->GetAssistantsQinhe() : 0.0f;
    };
    return true;
}();
}  // namespace

void Assistant::Start() {
    (void)affinityInstalled;
    // Hired staff get no timer; an extra leaves 150 s after Start.
    if (isExtra) Invoke("Leave", [this] { Leave(); }, ExtraDuration);
}

void Assistant::InitPeople(const PeopleInfo& info) {
    type = info.type;
    name = info.name;
    meili = info.meili;
    qinheli = info.qinheli;
    sudu = info.sudu;
    isSpecail = info.isSpecail;
    level = info.level;
    id = info.id;
    // The material follows isSpecail on every call; without a renderer the traits are still taken
    // over.
    if (engine::Renderer* r = cupMat.get()) r->material = isSpecail ? cupMat1 : cupMat2;
}

void Assistant::Leave() {
    OnLeave();
    // Dead references are swept out along with this one, before Destroy, so the roster doesn't
    // keep an object that is about to go.
    if (GameManager* gm = GameManager::singleton.get())
        std::erase_if(gm->assistants, [this](const engine::Ref<Assistant>& a) { return a.raw() == this || !a; });
    engine::Object::Destroy(&gameObject());
}

FORECOURT_TYPE(Assistant, engine::Behaviour) {
    t.Field("animation", &Assistant::animation);
    t.Field("controller", &Assistant::controller);
    t.Field("agent", &Assistant::agent);
    t.Field("collider", &Assistant::collider);
    t.Field("state", &Assistant::state);
    t.Field("spawnLocation", &Assistant::spawnLocation);
    t.Field("isExtra", &Assistant::isExtra);
    t.Field("id", &Assistant::id);
    t.Field("type", &Assistant::type);
    t.Field("name", &Assistant::name);
    t.Field("level", &Assistant::level);
    t.Field("qinheli", &Assistant::qinheli).Doc("affinity");
    t.Field("meili", &Assistant::meili).Doc("charm");
    t.Field("sudu", &Assistant::sudu).Doc("speed");
    t.Field("isSpecail", &Assistant::isSpecail);
    t.Field("cupMat", &Assistant::cupMat);
    t.Field("cupMat1", &Assistant::cupMat1).Doc("material of special staff");
    t.Field("cupMat2", &Assistant::cupMat2).Doc("material of common staff");
}

}  // namespace game
