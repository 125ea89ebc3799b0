/*
 * Opens the channel's exit and more-games pages through the presenter; an accepted exit is queued
 * with Sdk::Answer instead of running inside the dialog's callback.
 */
#include "platform/sdk/kvel/PayManager.h"

#include "platform/sdk/Sdk.h"
#include "platform/sdk/kvel/ToolManager.h"

namespace engine::Kvel {

bool PayManager::IsSupportExit() { return Sdk::config().channelHasExitDialog; }

void PayManager::OpenExitGame() {
    Sdk::presenter().OpenPage(SdkPage::ExitDialog, [](bool accepted) {
        if (accepted) Sdk::Answer([] { ToolManager::ApplicationExit(); });
    });
}

void PayManager::OpenMoreGame() { Sdk::presenter().OpenPage(SdkPage::MoreGames, {}); }

}  // namespace engine::Kvel
