#pragma once
#include <string>

#include "persistence/Enums.h"
#include "persistence/LevelCache.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Enum.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class AssistantAnimation;
class OilAssistant;
class PumpAssistant;
class AssistantController;

FORECOURT_ENUM(EAssistantState, Idle = 0, Run = 1)

// A hired staff member walking the station on the navmesh: its identity and traits from the
// staff record, its home, and, for a temporary extra assistant, its departure.
class Assistant : public engine::Behaviour {
public:
    static constexpr float ExtraDuration = 150.0f;  // s an extra assistant stays

    engine::Ref<AssistantAnimation> animation;
    engine::Ref<AssistantController> controller;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Collider> collider;  // toggled to re-fire the triggers it stands in
    EAssistantState state = EAssistantState::Idle;
    engine::Ref<engine::Transform> spawnLocation;  // home, and where it idles
    bool isExtra = false;
    int id = 0;
    EUpgradeType type = EUpgradeType::PumpAssistant;
    std::string name;
    int level = 0;
    int qinheli = 0;  // affinity
    int meili = 0;    // charm
    int sudu = 0;     // speed
    bool isSpecail = false;
    engine::Ref<engine::Renderer> cupMat;  // the part that tells special staff apart
    engine::Material cupMat1;              // special staff
    engine::Material cupMat2;              // common staff

    void Start() override;

    // Takes over a staff record; again after every level-up.
    void InitPeople(const PeopleInfo& info);
    // An extra assistant's time is up: it leaves the roster and the scene.
    void Leave();

    // The same as a dynamic_cast to the kind, for the controllers and animation asking every frame.
    virtual OilAssistant* AsOilAssistant() { return nullptr; }
    virtual PumpAssistant* AsPumpAssistant() { return nullptr; }

protected:
    // Last chance to let go of what it carries before the object goes.
    virtual void OnLeave() {}
};

}  // namespace game
