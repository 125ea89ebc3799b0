#include "core/SceneLoader.h"

#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {

using engine::SceneManager;

void SceneLoader::Start() { LoadLevel(Profile::instance().level, true); }

void SceneLoader::LoadLevel(int id, bool async) {
    if (Profile::instance().shouldFlushProfile) Profile::Flush();
    Profile& profile = Profile::instance();
    // A level number with no scene (a tampered profile) falls back to the first level rather
    // than leaving the player in the empty bootstrap scene.
    if (id < 1 || id > Profile::LevelCount()) {
        engine::Debug::LogError("SceneLoader: there is no level " + std::to_string(id) + "; loading level 1");
        id = 1;
        profile.level = 1;
    }
    profile.cacheId = id - 1;
    profile.canSaveToCache = true;
    if (async) StartCoroutine("LoadLevelAsync", LoadLevelAsync(id));
    else SceneManager::LoadScene(LevelSceneName(id));
}

engine::Coroutine SceneLoader::LoadLevelAsync(int id) {
    auto op = SceneManager::LoadSceneAsync(LevelSceneName(id));
    while (!op->isDone) co_await engine::NextFrame{};
}

FORECOURT_TYPE(SceneLoader, engine::Behaviour) {}

}  // namespace game
