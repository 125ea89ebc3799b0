// forecourt: the game's one binary. Windowed play needs a display (or SDL_VIDEODRIVER); --headless runs the same
// game on a virtual clock for tests, balancing and machines without a screen.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/EndSignals.h"
#include "app/GameWindow.h"
#include "app/HeadlessRunner.h"
#include "app/RunReport.h"
#include "app/StartTrace.h"
#include "platform/content/ComponentReference.h"
#include "platform/content/ContentCheck.h"
#include "bot/Autoplay.h"
#include "core/SettingsManager.h"
#include "persistence/Profile.h"
#include "app/render/FontLocator.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Quoted.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/OverlayAdPresenter.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/DataDir.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqlitePrefsBackend.h"
#include "platform/ui/UiLanguage.h"

#ifndef FORECOURT_ASSETS_DIR
#define FORECOURT_ASSETS_DIR "assets"
#endif
#ifndef FORECOURT_INSTALLED_ASSETS
#define FORECOURT_INSTALLED_ASSETS "../share/forecourt/assets"
#endif

namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "forecourt: %s\n", engine::Quoted(message).c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    engine::SdkConfig sdk;
    std::string error;
    if (!sdk.ConsumeArgs(args, error)) return Fail(error, 2);
    if (!app::ParseCommandLine(args, options, error)) return Fail(error, 2);
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.listComponents) {
        std::fputs(engine::ComponentReference::Markdown().c_str(), stdout);
        return 0;
    }
    if (!options.writeDocs.empty())
        return engine::ComponentReference::WriteDocs(options.writeDocs, error) ? 0 : Fail(error, 2);

    // From here on a stop request ends the run with a save, even one that comes during start-up.
    app::CatchEndSignals();
    const std::string assets = app::ContentFolder::Find(options.assetsDir, app::ContentFolder::Executable(),
                                                        FORECOURT_INSTALLED_ASSETS, FORECOURT_ASSETS_DIR);
    options.assetsDir = assets;
    app::StartMark("main");
    const std::string program = app::ContentFolder::ExecutableStamp();
    const std::string cacheDir = engine::DataDir::CacheDir();
    {
        // The whole folder is checked before anything of it runs; every problem is listed. A
        // folder that passed before, byte for byte and with this same build, is not checked again.
        std::vector<std::string> problems;
        const std::string stampFile = program.empty() || cacheDir.empty() ? std::string() : cacheDir + "/content-checks";
        if (!engine::ContentCheck::RunRemembered(assets, stampFile, program, problems)) {
            for (const std::string& p : problems) std::fprintf(stderr, "%s\n", engine::Quoted(p).c_str());
            return 2;
        }
    }
    app::StartMark("content checked");
    if (!cacheDir.empty()) engine::NavMeshBuilder::KeepBakesIn(cacheDir, program);
    if (!sdk.LoadShippedRemoteConfig(assets, error)) return Fail(error, 2);
    if (const char* autosave = std::getenv("FORECOURT_AUTOSAVE_SECONDS"); autosave && *autosave) {
        // For tests that kill the game and must not wait a minute between saves.
        char* end = nullptr;
        const double seconds = std::strtod(autosave, &end);
        if (*end || !(seconds > 0.0 && seconds <= 1e6))
            return Fail("FORECOURT_AUTOSAVE_SECONDS takes a number of seconds above 0 and at most 1000000, not '" + std::string(autosave) + "'", 2);
        game::SettingsManager::autosaveInterval = static_cast<float>(seconds);
    }
    std::string fontPath;
    if (!options.headless) {
        auto set = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v;
        };
        // SDL_VIDEODRIVER names a driver that needs no display server (offscreen, for tests).
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
            return Fail("no display found; run with --headless to play without a window", 2);
        fontPath = app::FontLocator::Find(options.font, std::getenv("FORECOURT_FONT"), app::FontLocator::KnownPaths(), error);
        if (fontPath.empty()) return Fail(error, 2);
    }

    // Read before the save folder is touched: a bad script leaves nothing behind.
    std::optional<engine::InputScript> script;
    if (!options.inputScript.empty()) {
        script = engine::InputScript::Load(options.inputScript, error);
        if (!script) return Fail(error, 2);
    }

    app::BalanceLog balance;
    if (!options.balancePath.empty() && !balance.Open(options.balancePath, error)) return Fail(error, 2);

    // The save folder is settled before a window shows: a game that cannot keep its progress
    // does not start. Opening the store (it syncs to disk) overlaps the start of the GL
    // driver; the window stays hidden until the store is there.
    struct Store {
        std::string dataDir, path, error;
        std::unique_ptr<engine::DataDirLock> lock;
        std::unique_ptr<engine::SqlitePrefsBackend> prefs;
    };
    auto openStore = [dataDirFlag = options.dataDir] {
        Store s;
        s.dataDir = engine::DataDir::Resolve(dataDirFlag);
        if (!engine::DataDir::Ensure(s.dataDir, s.error)) return s;
        s.lock = engine::DataDirLock::Acquire(s.dataDir, s.error);
        if (!s.lock) return s;
        s.path = s.dataDir + "/prefs.sqlite3";
        s.prefs = engine::SqlitePrefsBackend::Open(s.path, s.error);
        return s;
    };
    std::future<Store> storeOpening = std::async(options.headless ? std::launch::deferred : std::launch::async, openStore);
    std::unique_ptr<app::GameWindow> window;
    std::string windowError;
    if (!options.headless) window = app::GameWindow::Open(fontPath, windowError);
    Store store = storeOpening.get();
    if (!store.prefs) return Fail(store.error, 1);
    const std::string& dataDir = store.dataDir;
    const std::string& storePath = store.path;
    auto folderLock = std::move(store.lock);
    engine::PlayerPrefs::SetBackend(std::move(store.prefs));
    app::StartMark("store open");
    if (!options.headless) {
        if (!window) return Fail(windowError, 1);
        window->Show();
    }
    app::StartMark("window open");

    engine::Application::persistentDataPath = dataDir;
    engine::Application::isHeadless = options.headless;
    engine::RenderSystem::judgeEveryRenderer = !options.headless;
    engine::Transform::matrixOnDemand = options.headless;
    if (options.seed) engine::Random::InitState(*options.seed);
    if (options.quality) engine::QualitySettings::SetQualityLevel(*options.quality);

    int code = 0;
    // Windowed, ads are something to watch; headless they answer as --ads says.
    engine::OverlayAdPresenter overlayAds;
    {
        engine::World world;
        engine::InputSystem input;
        std::optional<engine::InputScriptPlayer> player;
        if (script) player.emplace(std::move(*script));
        app::StartTimeline();
        std::optional<game::Autoplay> bot;
        if (options.autoplay) bot.emplace();
        sdk.analyticsPath = engine::AnalyticsLog::DefaultPathIn(dataDir);
        if (!engine::Sdk::Configure(sdk, error)) return Fail(error, 2);
        if (window) engine::Sdk::SetPresenter(&overlayAds);
        if (!engine::SceneManager::SetContentRoot(assets, error)) return Fail(error, 2);
        // A table that cannot be read is no reason to stop: the game goes on in its own texts.
        const bool languageOk = options.lang.empty() ? engine::UiLanguage::Use(engine::UiLanguage::Stored(), error)
                                                     : engine::UiLanguage::Choose(options.lang, error);
        if (!languageOk) Fail(error, 0);
        std::vector<std::string> errors;
        app::StartMark("SDK and language");
        if (!engine::SceneManager::LoadSceneImmediate("Main", &errors)) return 2;
        app::StartMark("Main loaded");
        code = window ? window->Run(options) : app::RunHeadless(options, balance.IsOpen() ? &balance : nullptr);
    }
    // The quit hooks saved last; if that failed, the progress of this run is not stored.
    if (game::Profile::LastSaveFailed() && code == 0) code = Fail("progress could not be saved to " + storePath, 1);
    engine::Sdk::SetPresenter(nullptr);
    engine::PlayerPrefs::SetBackend(nullptr);
    window.reset();
    return code;
}
