/*
 * Runs the game in an SDL window drawn with OpenGL. Open builds the font, window, context,
 * renderers and input, and Show presents a black frame. Run then repeats events, input, world
 * step, sound, drawing and pacing until a frame is marked as the last. The summary and the scene
 * dump are taken before the world shuts down, and the report is printed after. The drawable size
 * is refreshed every frame and shared by the renderers and the screenshot.
 */
#include "app/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/EndSignals.h"
#include "app/FrameStats.h"
#include "app/LevelWatch.h"
#include "app/RunReport.h"
#include "app/StartTrace.h"
#include "app/audio/SdlAudio.h"
#include "app/input/SdlInput.h"
#include "app/render/GlFont.h"
#include "app/render/SceneRenderer.h"
#include "app/render/UiRenderer.h"
#include "platform/content/SceneDump.h"
#include "platform/core/Application.h"
#include "platform/core/Quoted.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kMaxFrameSeconds = 0.1f;  // a stall (drag, breakpoint) is not a time jump

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& fontPath, std::string& error) {
    // Each failure below returns null and leaves the destructor to release what was made so far,
    // so the destructor has to cope with a missing window or context.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->font_ = std::make_unique<GlFont>();
    if (!w->font_->Load(fontPath, error)) return nullptr;
    StartMark("font loaded");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL applies these attributes when a window and its context are created, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene has its own depth and multisampled targets; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    w->window_ = SDL_CreateWindow("Forecourt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine::Screen::width,
                                  engine::Screen::height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot get OpenGL 3.3: ") + SDL_GetError();
        return nullptr;
    }
    // The renderers' Init calls below need this context to be current.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    StartMark("GL context");
    w->scene_ = std::make_unique<SceneRenderer>(*w->font_);
    w->ui_ = std::make_unique<UiRenderer>(*w->font_);
    if (!w->scene_->Init(error) || !w->ui_->Init(error)) return nullptr;
    StartMark("renderers ready");
    w->input_ = std::make_unique<SdlInput>(w->window_);
    // The sound device is opened once the first frame is up: probing it takes a while.
    w->audio_ = std::make_unique<SdlAudio>();
    float dpi = 0;
    // When SDL cannot tell the density, or reports zero, Screen::dpi keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) engine::Screen::dpi = dpi;
    w->SyncScreenSize();
    return w;
}

void GameWindow::Show() {
    SDL_ShowWindow(window_);
    // Showing the window can change its drawable size, and the viewport below has to match it.
    SyncScreenSize();
    // The bootstrap scene has no camera, so the game's own first frame is black: show that at
    // once rather than whatever the new window holds while the level is read.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    // Waits until GL has carried out the commands, so the time and memory noted next include the
    // black frame.
    glFinish();
    shownMs_ = SinceProcessStartMs();
    shownPeakKb_ = PeakKb();
    StartMark("window shown");
}

// The renderers were built with a reference to the font, so the font goes after them. The context
// follows, then the window it belongs to, and SDL itself last.
GameWindow::~GameWindow() {
    input_.reset();
    audio_.reset();
    // GL objects go while their context is still current.
    ui_.reset();
    scene_.reset();
    font_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// The drawable size is in pixels and can exceed the window size on a high-density display: a
// 1280x720 window at scale 2 has 2560x1440 pixels.
void GameWindow::SyncScreenSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine::Screen::SetResolution(width_, height_);
}

void GameWindow::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Reads the back buffer, so it has to run after drawing and before the swap, which leaves that
// buffer's contents undefined.
bool GameWindow::WriteScreenshot(const std::string& path, std::string& error) {
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are stored without padding. At a width of 1366 a row takes 4098 bytes; the default
    // alignment of 4 would make it 4100 and write past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width_, height_, 3, pixels.data(), width_ * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

int GameWindow::Run(const Options& options) {
    engine::World& world = engine::World::current();
    CatchEndSignals();
    FrameStats logic, render;
    int64_t frames = 0;
    double firstFrameMs = -1.0;  // from the process start to the first frame the loop drew
    long firstFramePeakKb = -1;
    bool closing = false;
    int code = 0;
    auto last = Clock::now();
    std::optional<LevelWatch> watch;
    if (options.watch) watch.emplace(options.assetsDir, [](const std::string& line) { std::fprintf(stderr, "forecourt: %s\n", engine::Quoted(line).c_str()); });
    while (true) {
        // This one reading serves the time step, the logic figure and the pacing at the end of the
        // frame.
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Only sets a flag: the current frame is still stepped, drawn and shown before the
            // loop ends.
            if (e.type == SDL_QUIT) closing = true;
            else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
            else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine::Application::NotifyFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine::Application::NotifyFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine::Application::NotifyPause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine::Application::NotifyPause(false); break;
                    default: break;
                }
            }
            input_->Handle(e);
        }
        input_->Update();
        SyncScreenSize();

        // The first frame gets a nominal step; later ones the real time, clamped.
        float dt = frames == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(frameStart - last).count();
        // A 0.25 s stall advances the game by 0.1 s only, and the lower limit keeps the step above
        // zero.
        dt = std::clamp(dt, 1e-4f, kMaxFrameSeconds);
        // Recorded runs (screenshots of a moment, comparisons) step a steady 1/60 s of game time.
        if (options.fixedStep) dt = 1.0f / 60.0f;
        // Steps are measured from frame start to frame start, so drawing, the vsync wait and the
        // pacing sleep all count as game time.
        last = frameStart;
        world.Step(dt);
        // The first frames are the start too: the level switches in and its shaders are built.
        constexpr int kTracedFrames = 4;
        // The frame count rises further down, so "<" here and "<=" after the increment cover the
        // same four frames.
        if (frames < kTracedFrames) StartMark("step");
        if (watch) watch->Poll(std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
        const auto logicEnd = Clock::now();
        audio_->Pump(dt);
        ++frames;

        // The count already includes this frame, so a bound of 1 runs exactly one. The small
        // tolerance lets a sum of steps that lands just under the time bound still reach it.
        const bool bounded = (options.frames && frames >= *options.frames) ||
                             (options.seconds && engine::Time::unscaledTimeAsDouble + 1e-9 >= *options.seconds);
        const bool lastFrame = closing || bounded || EndSignalled() || world.quitRequested();
        const bool minimised = SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED;
        // A minimised window is not drawn, except on the last frame, which may have to supply the
        // screenshot.
        if (!minimised || lastFrame) {
            const auto renderStart = Clock::now();
            ui_->Build();
            if (frames <= kTracedFrames) StartMark("UI built");
            std::string drawError;
            // Setting the flag here takes effect on the next pass, as lastFrame is already
            // decided. That pass may fail to draw again, and the test of closing keeps the message
            // from being printed twice.
            if ((!scene_->Render(width_, height_, drawError) || !ui_->Draw(width_, height_, drawError)) && !closing) {
                // Without its shaders the game cannot show itself; it ends as a closed window would.
                std::fprintf(stderr, "forecourt: cannot draw: %s\n", engine::Quoted(drawError).c_str());
                code = 1;
                closing = true;
            }
            if (frames <= kTracedFrames) StartMark("drawn");
            // Taken before the swap, so waiting for vsync is not counted as render time.
            render.Add(Ms(Clock::now() - renderStart));
            if (lastFrame && !options.screenshot.empty()) {
                std::string error;
                if (!WriteScreenshot(options.screenshot, error)) {
                    std::fprintf(stderr, "forecourt: %s\n", error.c_str());
                    code = 1;
                }
            }
            const int wantInterval = engine::QualitySettings::vSyncCount > 0 ? 1 : 0;
            // The stored interval starts at -1, which matches neither wanted value, so the first
            // drawn frame always sets it.
            if (wantInterval != swapInterval_) {
                SDL_GL_SetSwapInterval(wantInterval);
                swapInterval_ = wantInterval;
            }
            SDL_GL_SwapWindow(window_);
            // Tests for the first frame drawn, not the first stepped: a window that starts
            // minimised gets here later. The sound device is opened once, at the same point.
            if (firstFrameMs < 0) {
                glFinish();
                firstFrameMs = SinceProcessStartMs();
                firstFramePeakKb = PeakKb();
                audio_->Open();
            }
            if (frames <= kTracedFrames) StartMark("frame shown");
        }
        // Covers events, input, the world step and the file watch, but not sound, drawing or
        // sleep, because logicEnd was read before those.
        logic.Add(Ms(logicEnd - frameStart));
        if (lastFrame) break;

        // Pacing beyond vsync: hold to the game's frame-rate target; a minimised window idles.
        const int target = minimised ? 15 : engine::QualitySettings::targetFrameRate;
        // A target of zero or less means no limit. At 60 the next frame is due 16.7 ms after this
        // one began; if that moment has passed, there is no wait. A minimised window gets 66.7 ms.
        if (target > 0) {
            const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(next);
        }
    }

    // Summary, game time and dump are taken while the level is still loaded, hence before
    // Shutdown. A failed dump changes the exit code but does not skip the shutdown, so the profile
    // is still saved.
    engine::Json game = GameSummary();
    const double gameSeconds = engine::Time::timeAsDouble;
    if (std::string error; !options.dumpPath.empty() && !engine::SceneDump::Write(options.dumpPath, error)) {
        std::fprintf(stderr, "forecourt: %s\n", error.c_str());
        code = 1;
    }
    // Closing the window is the game's quit: the hooks run and the profile is saved.
    world.Shutdown();
    // When Show ran, its black frame counts as the first frame; the first frame of the loop is
    // reported separately under the game-frame keys.
    if (options.report)
        std::printf("%s\n", RunReport(game, frames, gameSeconds, EndSignalled(),
                                      engine::Json::object({{"logic", logic.ToJson()},
                                                            {"render", render.ToJson()},
                                                            {"firstFrameMs", shownMs_ >= 0 ? shownMs_ : firstFrameMs},
                                                            {"firstFramePeakKb", shownMs_ >= 0 ? shownPeakKb_ : firstFramePeakKb},
                                                            {"firstGameFrameMs", firstFrameMs},
                                                            {"firstGameFramePeakKb", firstFramePeakKb}}))
                                .dump(2)
                                .c_str());
    return code;
}

}  // namespace app
