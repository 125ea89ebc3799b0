#pragma once
#include <string>
#include <vector>

#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Event.h"

namespace game {

class Plug;
class PlugArea;

// The sockets the cables go into. Filling the last one solves the task for good: the scene
// event fires once and the save remembers it, so a reload lays every cable in place.
class PlugTargetArea : public engine::Behaviour, public ICacheEntity {
public:
    std::vector<engine::Ref<engine::Transform>> locations;  // free sockets
    engine::Ref<engine::GameObject> arrow;
    engine::Event<> onCompletion;
    // A solved task loaded from the save raises this instead, so that what the completion
    // revealed shows again without the first-time guidance.
    engine::Event<> onRestored;
    engine::Ref<PlugArea> area;
    bool isSolved = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The first free socket, or null.
    engine::Transform* GetAvailableLocation() const;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    void PlugInto(Plug& plug, engine::Transform& socket);

    std::string uniqueId;
};

}  // namespace game
