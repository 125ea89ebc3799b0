#pragma once

namespace engine {
class GameObject;
}

namespace game {

// A scene object that keeps its state in the level cache: it takes its key from the level's
// entity database when first active, loads, and saves every frame while saving is allowed.
class ICacheEntity {
public:
    virtual ~ICacheEntity() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual engine::GameObject* GetSceneObject() = 0;
};

}  // namespace game
