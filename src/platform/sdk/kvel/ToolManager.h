#pragma once

namespace engine::Kvel {

class ToolManager {
public:
    // Asks the running World to quit after this frame.
    static void ApplicationExit();
    static bool IsExitRequested();
};

}  // namespace engine::Kvel
