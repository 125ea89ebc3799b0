#pragma once
#include "platform/core/Behaviour.h"

namespace game {

// Lives in "Main": loads the profile's current level, replacing "Main".
class SceneLoader : public engine::Behaviour {
public:
    void Start() override;
    void LoadLevel(int id, bool async);
    engine::Coroutine LoadLevelAsync(int id);
    static std::string LevelSceneName(int id) { return "Level " + std::to_string(id); }
};

}  // namespace game
