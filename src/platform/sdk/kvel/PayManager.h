#pragma once

namespace engine::Kvel {

// The channel's exit dialog and more-games page.
class PayManager {
public:
    static bool IsSupportExit();
    // Confirming the dialog ends the application (ToolManager::ApplicationExit).
    static void OpenExitGame();
    static void OpenMoreGame();
};

}  // namespace engine::Kvel
