#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Function.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

class Behaviour;

// A service that joins the frame at fixed points (physics, navigation, visibility...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FrameStart() {}      // frame clock set, before the physics steps (input)
    virtual void PhysicsStep() {}     // after FixedUpdate, once per physics step
    virtual void PreUpdate() {}       // before Update, after the physics steps
    virtual void PostLateUpdate() {}  // after LateUpdate, before deferred destroys
    virtual void OnDestroyFlushed() {}  // after destroyed objects were freed
};

// Owns every object of the running game and runs the frame:
//   physics steps due (FixedUpdate, then systems' PhysicsStep) -> Update -> timers and
//   timed sequences -> LateUpdate -> systems' PostLateUpdate -> deferred destroys and
//   scene loads. Application pause/focus notifications are delivered before a frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* instance() { return current_; }
    // Distinct for every World ever made; caches keyed on a World use it, not its address.
    uint64_t serial() const { return serial_; }

    // One frame of `unscaledDelta` seconds of real (or virtual) time.
    void Step(float unscaledDelta);
    void RunFrames(int frames, float unscaledDelta = 1.0f / 60.0f);
    void RunSeconds(float seconds, float unscaledDelta = 1.0f / 60.0f);
    int maxFixedStepsPerFrame = 8;

    // Application notifications and quit; the hooks run between frames.
    void QueuePause(bool paused);
    void QueueFocus(bool focused);
    // Runs fn on the game thread before the next frame (SDK answers, front-end events).
    void Post(Function<void()> fn) { posted_.push_back(std::move(fn)); }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit, then destroys every object with its hooks.
    void Shutdown();

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // A system this World owns: made and joined on first use, destroyed after the objects
    // when the World ends, so its state never outlives the World.
    template <class T> T& Service();
    template <class T> T* FindService() const;

    // Objects.
    GameObject* CreateGameObject(const std::string& name, Scene* scene, bool limbo);
    void FreeImmediately(GameObject* root);  // no hooks; for discarding half-built loads
    void FreeImmediately(const std::vector<GameObject*>& roots);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void FlushDestroys();
    size_t objectCount() const { return objects_.size(); }

    // Every live object of every loaded scene in hierarchy order (roots of each scene in
    // order, depth first), optionally including inactive ones.
    std::vector<GameObject*> AllObjects(bool includeInactive) const;
    // Both keep the order above, but cost the components of the wanted type only.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The same into a caller's list, which keeps its memory from call to call.
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // Bumped by everything that changes which objects come in which hierarchy order: new
    // objects, parents, sibling order, scenes, objects leaving limbo.
    static inline uint64_t hierarchyChanges = 1;
    // Bumped when an object or component is destroyed or an object's activeInHierarchy flips:
    // with hierarchyChanges it tells whether a type query's last answer still holds.
    static inline uint64_t listingChanges = 1;
    // Bumped when a behaviour goes live or dead (isActiveAndEnabled flips).
    static inline uint64_t liveChanges = 1;

    // Scenes.
    Scene* activeScene() const { return activeScene_; }
    Scene* dontDestroyScene() const { return dontDestroy_.get(); }
    Scene* CreateScene(const std::string& name, const std::string& path, int buildIndex);
    Scene* AdoptScene(std::unique_ptr<Scene> scene);
    // Destroys every object of every scene except those kept alive across loads.
    void UnloadAllScenes();
    void SetActiveScene(Scene* s) { activeScene_ = s; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    std::function<void()> endOfFrameHook;  // the scene manager's pending loads

    // Frame lists (used by Behaviour).
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void QueueStart(Behaviour* b);

    // Delayed calls.
    void AddTimer(Behaviour* owner, std::string_view name, std::function<void()> fn, float delay, float rate);
    void CancelTimers(const Behaviour* owner, const std::string* name);
    bool HasTimer(const Behaviour* owner, const std::string* name) const;

    // Timed sequences.
    CoroutineHandle StartCoroutine(Behaviour* owner, std::string name, Coroutine routine);
    void StopCoroutines(const Behaviour* owner, const std::string* name, uint64_t id = 0);
    size_t runningCoroutines() const;

private:
    friend class GameObject;
    struct Timer;
    struct Routine;
    using TypeTest = bool (*)(const Component*);
    template <class T> static bool IsA(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    // Components by dynamic type, and for each type asked for, the dynamic types that are one.
    struct TypeBucket {
        std::type_index type;
        std::vector<Component*> items;
    };
    // The last answer of a query, and the change counters it was worked out at.
    struct Listing {
        uint64_t hierarchy = 0;
        uint64_t listing = 0;
        std::vector<Component*> items;
        bool Fresh() const { return hierarchy == hierarchyChanges && listing == listingChanges; }
    };
    struct TypeQuery {
        size_t checked = 0;  // buckets looked at so far
        std::vector<int> matches;
        std::vector<int> unknown;  // empty when looked at: decided once they hold something
        Listing listed[2];  // without, with inactive objects
    };
    // Each queried type gets a small number once, so a query is found by index, not by hash.
    static int NextQueryId() {
        static int next = 0;
        return next++;
    }
    template <class T> static int QueryId() {
        static const int id = NextQueryId();
        return id;
    }
    void Track(Component* c);
    void Untrack(Component* c);
    TypeQuery& QueryFor(int query, TypeTest test) const;
    // The wanted components in hierarchy order, as the scan of AllObjects would list them.
    const std::vector<Component*>& Gather(int query, TypeTest test, bool includeInactive) const;
    void Collect(const TypeQuery& q, bool includeInactive, std::vector<Component*>& out) const;
    Component* First(int query, TypeTest test, bool includeInactive) const;
    bool Listed(const Component* c, bool includeInactive) const;
    void Renumber() const;
    uint64_t OrderKey(const Component* c) const;
    // Few candidates and a stale numbering: each candidate's place is read by walking up.
    static constexpr size_t kWalkUpLimit = 32;
    size_t Candidates(const TypeQuery& q) const;
    bool AppendPath(const Component* c, std::vector<uint32_t>& out) const;
    void GatherByPaths(const TypeQuery& q, bool includeInactive) const;
    template <int Phase> void RunPhase();
    void FlushStarts();
    void RunTimers();
    void RunCoroutines();
    void Drive(Routine& r);
    bool IsReady(const Coroutine::promise_type& p) const;
    void KillRoutine(Routine& r);
    void DeliverAppEvents();
    void FinalizeDestroy(GameObject* go);
    // Ends the behaviours of `root` and everything below it; returns them, root first.
    void RunDestroyHooks(GameObject* root, std::vector<GameObject*>& all);
    static std::vector<GameObject*> Subtree(GameObject* root);
    static void Subtree(GameObject* root, std::vector<GameObject*>& all);
    // Takes the roots of separate subtrees out of their parents' and scenes' lists.
    static void Unlink(const std::vector<GameObject*>& roots);
    void FinalizeComponentDestroy(Component* c);
    void Forget(GameObject* go);
    template <class F> void ForEachBehaviour(F&& f);

    static World* current_;
    uint64_t serial_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* activeScene_ = nullptr;

    std::vector<Behaviour*> lists_[3];
    bool listDirty_[3] = {false, false, false};
    int iterating_ = -1;
    struct PendingStart { Behaviour* b; ObjectRegistry::Handle h; };
    std::vector<PendingStart> pendingStart_;
    std::vector<PendingStart> startBatch_;  // kept for its memory

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> spareTimers_;  // finished ones, kept for reuse
    bool timersCancelled_ = false;  // some in timers_ are finished
    size_t timersRunning_ = 0;  // while RunTimers walks them: how many it walks
    std::vector<std::unique_ptr<Routine>> routines_;
    std::vector<std::unique_ptr<Routine>> spareRoutines_;  // finished ones, kept for reuse
    uint64_t nextId_ = 1;

    std::vector<std::unique_ptr<TypeBucket>> buckets_;
    std::unordered_map<std::type_index, int> bucketOf_;
    mutable std::vector<TypeQuery> queries_;  // by QueryId
    mutable uint64_t numberedAt_ = 0;
    mutable uint64_t numbering_ = 0;
    mutable std::vector<std::pair<uint64_t, Component*>> sortScratch_;
    mutable std::vector<uint32_t> pathScratch_;
    mutable std::vector<std::pair<size_t, size_t>> pathSpans_;  // [begin, end) in pathScratch_
    mutable std::vector<Component*> pathItems_;

    std::vector<Object*> destroyQueue_;
    // Lists a flush of the destroy queue works in, kept for their memory.
    struct FlushScratch {
        std::vector<Object*> batch;
        std::vector<const Object*> queued;  // sorted, to look up
        std::vector<GameObject*> roots;
        std::vector<std::vector<GameObject*>> trees;
    };
    FlushScratch flushScratch_;
    bool flushing_ = false;
    std::vector<GameObject*> markStack_;
    std::vector<WorldSystem*> systems_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> services_;
    // The same services by a number each type is given on first use, so that the systems
    // asked on every enable and disable are found without hashing a type name.
    std::vector<WorldSystem*> serviceSlots_;
    static inline size_t serviceTypes_ = 0;
    template <class T> static size_t ServiceSlot() {
        static const size_t slot = serviceTypes_++;
        return slot;
    }

    struct AppEvent { bool isPause; bool value; };
    std::vector<AppEvent> appEvents_;
    std::vector<Function<void()>> posted_;
    std::vector<Function<void()>> postedRun_;  // the batch being run, kept for its memory
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0.0;
};

template <class T>
T& World::Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<T&>(*serviceSlots_[slot]);
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
        auto owned = std::make_unique<T>();
        it = services_.emplace(typeid(T), std::move(owned)).first;
        AddSystem(it->second.get());
    }
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = it->second.get();
    return static_cast<T&>(*it->second);
}

template <class T>
T* World::FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    Component* c = First(QueryId<T>(), &IsA<T>, includeInactive);
    // What First gives passed IsA<T>, as in FindObjectsOfType.
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    const std::vector<Component*>& found = Gather(QueryId<T>(), &IsA<T>, includeInactive);
    out.clear();
    for (Component* c : found) {
        // Every listed component passed IsA<T>, so a component type needs no second check.
        if constexpr (std::is_base_of_v<Component, T>) out.push_back(static_cast<T*>(c));
        else out.push_back(dynamic_cast<T*>(c));
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

}  // namespace engine
