#pragma once
#include <string>

namespace engine {

// The running program as the game sees it. Front ends report pause and focus changes here;
// the game's hooks (OnApplicationPause/Focus) run between frames.
class Application {
public:
    static void Quit();
    static bool isQuitting();
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }

    static inline std::string persistentDataPath;
    static inline std::string version = "0.1.0";
    static inline bool isHeadless = true;

private:
    static inline bool focused_ = true;
    static inline bool paused_ = false;
};

}  // namespace engine
