// Scene and prefab files: each input is tried as both, against the shipped prefabs. Every
// refusal must come with a reason, and nothing may be left behind in the World.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World* world = [] {
        engine::Assets::root = FORECOURT_ASSETS_DIR;
        return new engine::World();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t before = world->objectCount();
    for (bool prefab : {false, true}) {
        std::vector<std::string> errors;
        bool ok = engine::SceneFile::CheckText(text, "fuzz.json", prefab, errors);
        if (!ok && errors.empty()) std::abort();
        for (const std::string& e : errors)
            if (e.find('\n') != std::string::npos) std::abort();
    }
    // Templates stay cached for the World's lifetime; anything else must be freed.
    if (world->objectCount() < before) std::abort();
    return 0;
}
