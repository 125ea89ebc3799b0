/*
 * Records an exit request in the session, then passes it to the World; without a World only the
 * flag is set.
 */
#include "platform/sdk/kvel/ToolManager.h"

#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"

namespace engine::Kvel {

void ToolManager::ApplicationExit() {
    Sdk::session().exitRequested = true;
    if (World* world = World::instance()) world->RequestQuit();
}

bool ToolManager::IsExitRequested() { return Sdk::session().exitRequested; }

}  // namespace engine::Kvel
