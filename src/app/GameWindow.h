#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"

struct SDL_Window;

namespace app {

class GlFont;
class SceneRenderer;
class UiRenderer;
class SdlInput;
class SdlAudio;

// The windowed front end: an SDL window with an OpenGL 3.3 context, the renderers, input
// and sound. Run drives the current World on the real clock until the window closes, the
// game quits or the frame bound is reached.
class GameWindow {
public:
    // Null with a one-line message when the window or the GL context cannot be made. The
    // window is made hidden; Show puts it on screen, black, as the game's first frame is.
    static std::unique_ptr<GameWindow> Open(const std::string& fontPath, std::string& error);
    void Show();
    ~GameWindow();

    // Returns the exit code.
    int Run(const Options& options);

private:
    GameWindow() = default;
    void ToggleFullscreen();
    void SyncScreenSize();
    bool WriteScreenshot(const std::string& path, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlFont> font_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    int width_ = 1, height_ = 1;
    int swapInterval_ = -1;
    double shownMs_ = -1.0;  // from the process start to the black frame Show presented
    long shownPeakKb_ = -1;
};

}  // namespace app
