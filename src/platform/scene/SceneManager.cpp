/*
 * Keeps the list of scene names and turns load requests into scene switches. LoadScene and
 * LoadSceneAsync only queue a request; ProcessPending, hung on the World's end-of-frame hook,
 * takes the queue and carries out the newest one. A load has two steps: Stage builds the file into
 * a separate Scene, then SwitchIn unloads the old scenes, adopts the new one and wakes its
 * objects. A failed Stage therefore leaves the running scene in place. LoadSceneImmediate runs
 * both steps at once, without the queue.
 */
#include "platform/scene/SceneManager.h"

#include <filesystem>

#include "platform/core/BlockLists.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    bool staged = false;  // async loads are read one frame and switched in the next
    std::unique_ptr<Scene> scene;
    // Filled by Stage along with scene and handed to Activate by SwitchIn, so the two must travel
    // together.
    std::vector<GameObject*> roots;
};

struct State {
    std::vector<std::string> names;
    // Serial of the World that pending and loaded belong to, 0 while there is none.
    uint64_t world = 0;
    std::vector<PendingLoad> pending;
    std::vector<std::function<void(Scene&)>> loaded;
};

State& S() {
    static State s;
    return s;
}

void ProcessPending();

// Binds the loader to the World of the moment; a new World starts with nothing pending.
State& Bound() {
    State& s = S();
    World* w = World::instance();
    uint64_t serial = w ? w->serial() : 0;
    if (s.world != serial) {
        s.world = serial;
        // The queue and the listeners go with the old World; names stays, because it belongs to
        // the content root.
        s.pending.clear();
        s.loaded.clear();
        // The hook is set only here, so code that queues a load must reach the state through
        // Bound() or the request might never be processed.
        if (w) w->endOfFrameHook = ProcessPending;
    }
    return s;
}

std::string ScenePath(const std::string& name) { return Assets::root + "/scenes/" + name + ".json"; }

bool Stage(PendingLoad& p, std::vector<std::string>& errors) {
    p.scene = std::make_unique<Scene>();
    p.scene->name = p.name;
    p.scene->path = ScenePath(p.name);
    p.scene->buildIndex = SceneManager::GetBuildIndexByName(p.name);
    return SceneFile::Load(p.scene->path, p.name + ".json", p.scene.get(), p.roots, errors);
}

void SwitchIn(PendingLoad& p) {
    World& w = World::current();
    w.UnloadAllScenes();
    Scene* scene = w.AdoptScene(std::move(p.scene));
    SceneFile::Activate(p.roots);
    // Runs over a copy, because a listener may add another and reallocate the list; the added one
    // is first called at the next switch.
    for (auto& fn : std::vector(Bound().loaded)) fn(*scene);
    memory::Stock();
    // Clone names such as "Barrel Placeholder(Clone)" outgrow a string's own room.
    GameObject::StockNames(32, 63);
}

void Report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) Debug::LogError(e);
}

void ProcessPending() {
    State& s = Bound();
    if (s.pending.empty()) return;
    std::vector<PendingLoad> batch;
    // Emptying the queue first means a load requested by an Awake or a listener during SwitchIn
    // waits for the next end of frame.
    batch.swap(s.pending);
    // Only the last request of a frame matters; earlier ones are superseded.
    for (size_t i = 0; i + 1 < batch.size(); ++i)
        if (batch[i].op) {
            batch[i].op->isDone = true;
            batch[i].op->failed = true;
        }
    PendingLoad& p = batch.back();
    // The first pass of an async load only builds the scene and queues it again. A request made
    // before the next pass lands behind it and supersedes it, and the staged scene is freed with
    // the batch.
    if (p.op && !p.staged) {
        std::vector<std::string> errors;
        if (!Stage(p, errors)) {
            Report(errors);
            p.op->isDone = p.op->failed = true;
            return;
        }
        p.staged = true;
        p.op->progress = 0.9f;
        s.pending.push_back(std::move(p));
        return;
    }
    if (!p.staged) {
        std::vector<std::string> errors;
        if (!Stage(p, errors)) {
            Report(errors);
            return;
        }
    }
    SwitchIn(p);
    if (p.op) {
        // Set after SwitchIn, so hooks and listeners that run during the switch still see progress
        // 0.9 and isDone false.
        p.op->progress = 1.0f;
        p.op->isDone = true;
    }
}

// Logs the refusal itself, so callers only need to return.
bool Known(const std::string& name) {
    for (const std::string& n : S().names)
        if (n == name) return true;
    Debug::LogError("LoadScene: '" + name + "' is not one of the game's scenes");
    return false;
}

}  // namespace

bool SceneManager::SetContentRoot(const std::string& root, std::string& error) {
    namespace fs = std::filesystem;
    State& s = S();
    // Cleared before the check, so after a failure the list is empty and every load by name is
    // refused.
    s.names.clear();
    Assets::root = root;
    std::error_code ec;
    if (!fs::is_regular_file(root + "/scenes/Main.json", ec)) {
        error = root + "/scenes/Main.json: missing (every content folder starts with its Main scene)";
        return false;
    }
    s.names.push_back("Main");
    // Stops at the first gap: with Level 1, Level 2 and Level 4 on disk, only the first two are
    // listed. Main takes index 0, so a level's number is also its build index.
    for (int n = 1;; ++n) {
        std::string name = "Level " + std::to_string(n);
        if (!fs::is_regular_file(ScenePath(name), ec)) break;
        s.names.push_back(name);
    }
    return true;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().names.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int i) {
    auto& n = S().names;
    // An index out of range gives an empty name, which LoadScene(int) takes as "no such scene".
    return i >= 0 && i < static_cast<int>(n.size()) ? n[static_cast<size_t>(i)] : std::string();
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
    auto& n = S().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Known(name)) return false;
    Bound().pending.push_back({name, nullptr, false, nullptr, {}});
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("LoadScene: no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Known(name)) {
        // A refused name still gives an operation, already finished and failed, so the caller can
        // poll it without a null check.
        op->isDone = op->failed = true;
        return op;
    }
    Bound().pending.push_back({name, op, false, nullptr, {}});
    return op;
}

bool SceneManager::LoadSceneImmediate(const std::string& name, std::vector<std::string>* errorsOut) {
    Bound();
    std::vector<std::string> errors;
    if (!Known(name)) {
        errors.push_back("'" + name + "' is not one of the game's scenes");
        if (errorsOut) *errorsOut = errors;
        return false;
    }
    PendingLoad p{name, nullptr, false, nullptr, {}};
    if (!Stage(p, errors)) {
        Report(errors);
        if (errorsOut) *errorsOut = errors;
        return false;
    }
    // The queue is left alone: a load already pending still runs at the end of the frame and
    // replaces this scene.
    SwitchIn(p);
    return true;
}

Scene* SceneManager::GetActiveScene() { return World::instance() ? World::current().activeScene() : nullptr; }

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> fn) { Bound().loaded.push_back(std::move(fn)); }

}  // namespace engine
