/*
 * Runs a game world frame by frame and owns its objects, scenes, timers and timed sequences. Step
 * drives a frame: posted calls and application events, the clock, pending starts, fixed steps,
 * updates, timers, sequences, late updates and at last the destroys. Requests made by game code in
 * between are queued or flagged, and lists are packed after their walk, so a hook may add or
 * cancel while a list is being walked. Handles stored beside pointers tell whether the object
 * still lives. Lookups by type keep their ordered answers, stamped with the change counters they
 * were made at.
 */
#include "platform/core/World.h"

#include "platform/core/BlockLists.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/core/Behaviour.h"
#include "platform/core/Debug.h"
#include "platform/core/EraseLast.h"
#include "platform/core/Time.h"

namespace engine {

World* World::current_ = nullptr;

// A delayed or repeating call. due is in scaled game time, a rate of zero or less means one call,
// and cancelling sets a flag, so records stay in place while RunTimers walks them.
struct World::Timer {
    Behaviour* owner = nullptr;  // null for engine-owned timers (delayed destroys)
    ObjectRegistry::Handle ownerHandle;
    std::string name;
    std::function<void()> fn;
    double due = 0.0;
    float rate = -1.0f;
    bool cancelled = false;
};

// A started sequence with the sequences it awaits. running holds while a resume is on the call
// stack, when the frames must not be destroyed; dead marks a record waiting for the sweep in
// RunCoroutines.
struct World::Routine {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    ObjectRegistry::Handle ownerHandle;
    std::string name;
    Coroutine::Handle leaf;  // innermost running sequence; its parents hang off its promise
    bool running = false;
    bool dead = false;
};

World::World() {
    static uint64_t worlds = 0;
    serial_ = ++worlds;
    assert(!current_ && "only one World at a time");
    current_ = this;
    Time::Reset();
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name = "DontDestroyOnLoad";
    dontDestroy_->isLoaded = true;
    // Records for the delayed calls and sequences a level keeps going at once, made now so
    // that a busy moment in play does not go to the heap for them.
    constexpr size_t kSpareRecords = 48;
    spareTimers_.reserve(2 * kSpareRecords);
    spareRoutines_.reserve(2 * kSpareRecords);
    timers_.reserve(2 * kSpareRecords);
    routines_.reserve(2 * kSpareRecords);
    for (size_t i = 0; i < kSpareRecords; ++i) {
        spareTimers_.push_back(std::make_unique<Timer>());
        spareTimers_.back()->name.reserve(31);  // the names calls are known by fit
        spareRoutines_.push_back(std::make_unique<Routine>());
    }
}

World::~World() {
    for (auto& r : routines_) {
        // With running cleared, KillRoutine destroys the frames at once instead of leaving them to
        // a resume that returns later. The locals in those frames are destroyed while the objects
        // still exist.
        r->running = false;
        KillRoutine(*r);
    }
    routines_.clear();
    timers_.clear();
    // Children before parents does not matter here: nothing runs, memory is just released.
    objects_.clear();
    serviceSlots_.clear();
    services_.clear();
    current_ = nullptr;
}

World& World::current() {
    assert(current_ && "no World exists");
    return *current_;
}

// ---- frame ----------------------------------------------------------------------------

void World::Step(float unscaledDelta) {
    // Delivered before the clock moves, so these calls still read the previous frame's time.
    DeliverAppEvents();

    // The cap holds for game time alone: a 0.5 s frame at the default limit and scale 1 advances
    // game time by a third of a second and unscaled time by 0.5.
    float scaled = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::frameCount++;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::unscaledTimeAsDouble += unscaledDelta;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = Time::unscaledTime;
    const double frameTime = Time::timeAsDouble + scaled;
    // Used twice: the fixed steps overwrite time and deltaTime with their own, so the frame's
    // values are put back before Update.
    auto frameClock = [&] {
        Time::timeAsDouble = frameTime;
        Time::time = static_cast<float>(frameTime);
        Time::deltaTime = scaled;
    };
    frameClock();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameStart();

    FlushStarts();
    fixedAccumulator_ += scaled;
    int steps = 0;
    const double fixed = Time::fixedDeltaTime;
    // From an empty accumulator, a frame of 0.05 s with steps of 0.02 runs two and carries about
    // 0.01 over. The 1e-9 keeps rounding from putting a due step off by a frame.
    while (fixedAccumulator_ + 1e-9 >= fixed && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixed;
        ++steps;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::time = Time::fixedTime;
        FlushStarts();
        RunPhase<2>();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep();
        Time::inFixedTimeStep = false;
    }
    // At the limit the backlog is cut to at most one step: 0.3 s left over becomes 0.02, so one
    // slow frame does not load the following ones.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);

    frameClock();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();
    // Behaviours whose Start is queued after this flush are passed over by RunPhase until a later
    // flush.
    FlushStarts();
    RunPhase<0>();
    RunTimers();
    RunCoroutines();
    RunPhase<1>();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostLateUpdate();

    FlushDestroys();
    if (endOfFrameHook) endOfFrameHook();
    FlushDestroys();
}

void World::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(unscaledDelta);
}

void World::RunSeconds(float seconds, float unscaledDelta) {
    // Counts unscaled time, so timeScale does not matter, and the 1e-9 spares an extra frame for
    // rounding: 0.5 s in steps of 0.125 is four frames. The delta must be above zero for time to
    // advance.
    double end = Time::unscaledTimeAsDouble + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble < end && !quitRequested_) Step(unscaledDelta);
}

template <int Phase>
void World::RunPhase() {
    std::vector<Behaviour*>& list = lists_[Phase];
    const int outer = iterating_;
    iterating_ = Phase;
    // Taken once: behaviours a hook registers land behind n and wait for the next run.
    const size_t n = list.size();
    // Only live behaviours are listed (going dead empties the slot), so a listed one needs
    // no live check. The list is read afresh each time: a hook may add to it.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || b->IsDestroyed()) continue;
        if constexpr (Phase == 0) b->Update();
        else if constexpr (Phase == 1) b->LateUpdate();
        else b->FixedUpdate();
    }
    iterating_ = outer;
    // Emptied slots are squeezed out in order, [A, null, C] becoming [A, C] with C's slot set to
    // 1. That waits when the enclosing run is of the same phase, since moving entries would make
    // its index skip or repeat behaviours.
    if (listDirty_[Phase] && iterating_ != Phase) {
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->listSlot_[Phase] = static_cast<int>(w);
            list[w++] = list[i];
        }
        list.resize(w);
        listDirty_[Phase] = false;
    }
}

// Adds the behaviour to the list of each hook its mask names. A slot of 0 or more means it is
// listed already, so a second call changes nothing. Appending here and packing in order in
// RunPhase make registration order the calling order.
void World::Register(Behaviour* b) {
    static constexpr uint8_t bits[3] = {Behaviour::kUpdate, Behaviour::kLateUpdate, Behaviour::kFixedUpdate};
    for (int p = 0; p < 3; ++p) {
        if (!(b->hookMask_ & bits[p]) || b->listSlot_[p] >= 0) continue;
        b->listSlot_[p] = static_cast<int>(lists_[p].size());
        lists_[p].push_back(b);
    }
}

void World::Unregister(Behaviour* b) {
    for (int p = 0; p < 3; ++p) {
        int slot = b->listSlot_[p];
        if (slot < 0) continue;
        // The slot is emptied and not erased, because a RunPhase may be in the middle of this list
        // and other behaviours hold their slot numbers.
        lists_[p][static_cast<size_t>(slot)] = nullptr;
        b->listSlot_[p] = -1;
        listDirty_[p] = true;
    }
}

void World::QueueStart(Behaviour* b) {
    if (b->startQueued_) return;
    b->startQueued_ = true;
    // The handle goes along because the behaviour may be freed before the flush, when the pointer
    // alone could not tell.
    pendingStart_.push_back({b, b->handle()});
}

void World::FlushStarts() {
    // A Start may queue more starts; the loop goes on until none are left, so those are handled in
    // the same flush.
    while (!pendingStart_.empty()) {
        std::vector<PendingStart>& batch = startBatch_;
        batch.clear();
        batch.swap(pendingStart_);
        for (auto& p : batch) {
            if (!ObjectRegistry::IsAlive(p.h)) continue;
            // Cleared even when the behaviour is not live now, so that it can be queued again
            // later. started_ is set before Start runs, which keeps Start to one call even if it
            // queues itself again.
            p.b->startQueued_ = false;
            if (p.b->live_ && !p.b->started_) {
                p.b->started_ = true;
                p.b->Start();
            }
        }
    }
}

// ---- application ------------------------------------------------------------------------

void World::QueuePause(bool paused) { appEvents_.push_back({true, paused}); }
void World::QueueFocus(bool focused) { appEvents_.push_back({false, focused}); }

template <class F>
void World::ForEachBehaviour(F&& f) {
    // A list with handles is made first, because f may create or destroy objects: new ones are not
    // visited and destroyed ones are skipped. Behaviours that have not awoken are left out.
    std::vector<std::pair<Behaviour*, ObjectRegistry::Handle>> all;
    for (GameObject* go : AllObjects(false))
        for (auto& c : go->components())
            if (auto* b = c->AsBehaviour(); b && b->awoken_) all.push_back({b, b->handle()});
    for (auto& [b, h] : all)
        if (ObjectRegistry::IsAlive(h)) f(*b);
}

void World::DeliverAppEvents() {
    // Calls posted by a running call are taken in the next round of this loop, still within this
    // delivery.
    while (!posted_.empty()) {
        // The two lists trade places, so neither gives up its memory.
        std::vector<Function<void()>> calls = std::move(postedRun_);
        calls.clear();
        calls.swap(posted_);
        for (auto& fn : calls) fn();
        calls.clear();
        postedRun_ = std::move(calls);
    }
    if (appEvents_.empty()) return;
    std::vector<AppEvent> events;
    events.swap(appEvents_);
    for (const AppEvent& e : events) {
        ForEachBehaviour([&](Behaviour& b) {
            if (e.isPause) b.OnApplicationPause(e.value);
            else b.OnApplicationFocus(e.value);
        });
    }
}

void World::Shutdown() {
    // Quit hooks run while the objects still exist. Scenes go next and the DontDestroyOnLoad
    // objects last, so OnDestroy in a scene can still reach them.
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
    UnloadAllScenes();
    for (GameObject* go : std::vector<GameObject*>(dontDestroy_->roots)) RequestDestroy(go, 0);
    FlushDestroys();
}

void World::AddSystem(WorldSystem* system) { systems_.push_back(system); }
void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// ---- objects ----------------------------------------------------------------------------

GameObject* World::CreateGameObject(const std::string& name, Scene* scene, bool limbo) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->TakeName(name);
    raw->limbo_ = limbo;
    // The index must match the place in objects_: Forget uses it to remove the object without a
    // search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    Track(raw->transform_);
    ++hierarchyChanges;
    raw->SetScene(scene ? scene : (activeScene_ ? activeScene_ : dontDestroy_.get()));
    raw->RefreshActive();
    return raw;
}

// ---- finding objects by type -------------------------------------------------------------

void World::Track(Component* c) {
    // Components are sorted into buckets by exact type. Inside a constructor typeid names the
    // class being constructed, so this must be called on a finished component.
    const std::type_index type = typeid(*c);
    auto it = bucketOf_.find(type);
    if (it == bucketOf_.end()) {
        it = bucketOf_.emplace(type, static_cast<int>(buckets_.size())).first;
        buckets_.push_back(std::make_unique<TypeBucket>(TypeBucket{type, {}}));
    }
    TypeBucket& b = *buckets_[static_cast<size_t>(it->second)];
    c->typeBucket_ = it->second;
    c->typeSlot_ = static_cast<int>(b.items.size());
    b.items.push_back(c);
}

// The last item fills the gap: taking A out of [A, B, C] leaves [C, B] with C at slot 0. If c is
// itself the last, the slot written is its own, which is why the -1 comes at the end; that -1 also
// makes a second call do nothing.
void World::Untrack(Component* c) {
    if (c->typeBucket_ < 0) return;
    std::vector<Component*>& items = buckets_[static_cast<size_t>(c->typeBucket_)]->items;
    const size_t slot = static_cast<size_t>(c->typeSlot_);
    items[slot] = items.back();
    items[slot]->typeSlot_ = static_cast<int>(slot);
    items.pop_back();
    c->typeBucket_ = c->typeSlot_ = -1;
}

// Keeps the matching buckets for each query, so test runs once per type and not per component. The
// reference returned is good until a higher query number makes queries_ grow.
World::TypeQuery& World::QueryFor(int query, TypeTest test) const {
    if (static_cast<size_t>(query) >= queries_.size()) queries_.resize(static_cast<size_t>(query) + 1);
    TypeQuery& q = queries_[static_cast<size_t>(query)];
    for (; q.checked < buckets_.size(); ++q.checked) q.unknown.push_back(static_cast<int>(q.checked));
    // A bucket's type is judged by one of its members; an empty one waits until it has one.
    std::erase_if(q.unknown, [&](int b) {
        const std::vector<Component*>& items = buckets_[static_cast<size_t>(b)]->items;
        if (items.empty()) return false;
        if (test(items.front())) q.matches.push_back(b);
        return true;
    });
    return q;
}

// Numbers the objects in depth-first order. Raising numbering_ first invalidates the earlier
// stamps at once, so an object the walk misses is known by its old stamp without any clearing.
void World::Renumber() const {
    // The same walk as AllObjects(true); whatever it does not reach is not listed.
    ++numbering_;
    uint32_t next = 0;
    auto visit = [&](auto&& self, GameObject* g) -> void {
        if (g->IsDestroyed() || g->limbo_) return;
        g->orderStamp_ = numbering_;
        g->order_ = next++;
        for (Transform* t : g->transform().children()) self(self, &t->gameObject());
    };
    for (auto& sc : scenes_)
        if (sc->isLoaded)
            for (GameObject* g : sc->roots) visit(visit, g);
    for (GameObject* g : dontDestroy_->roots) visit(visit, g);
    numberedAt_ = hierarchyChanges;
}

bool World::Listed(const Component* c, bool includeInactive) const {
    if (c->IsDestroyed()) return false;
    const GameObject& go = c->gameObject();
    if (go.IsDestroyed() || go.orderStamp_ != numbering_) return false;
    if (includeInactive) return true;
    // Active in the hierarchy means every ancestor is active too, as the walk requires.
    return go.activeInHierarchy();
}

uint64_t World::OrderKey(const Component* c) const {
    const GameObject& go = c->gameObject();
    uint32_t index = 0;
    while (index < go.components_.size() && go.components_[index].get() != c) ++index;
    // The object's order fills the upper half and the component's index the lower: order 3, index
    // 1 sorts after order 3, index 0 and before anything of order 4.
    return (static_cast<uint64_t>(go.order_) << 32) | index;
}

size_t World::Candidates(const TypeQuery& q) const {
    size_t n = 0;
    for (int b : q.matches) n += buckets_[static_cast<size_t>(b)]->items.size();
    return n;
}

bool World::AppendPath(const Component* c, std::vector<uint32_t>& out) const {
    // Sibling indices from the object up to its root, each plus one, then the scene; reversed
    // below, so that comparing paths gives the order of Renumber's walk. A 0 ends the path
    // before the component's index, so an object comes before its children.
    const size_t begin = out.size();
    if (c->IsDestroyed()) return false;
    const GameObject* g = &c->gameObject();
    uint32_t index = 0;
    while (index < g->components_.size() && g->components_[index].get() != c) ++index;
    // For component 3 on child 1 of root 2 in scene 0 the pushes are 3, 0, 2, 3, 0, and the
    // reversed path is 0, 3, 2, 0, 3. Component 0 on the root itself reads 0, 3, 0, 0 and so sorts
    // before it.
    out.push_back(index);
    out.push_back(0);
    for (;;) {
        // A false return leaves the numbers pushed so far in out; GatherByPaths cuts them off.
        if (g->IsDestroyed() || g->limbo_) return false;
        const Transform* parent = g->transform().parent();
        size_t i = 0;
        if (parent) {
            const Transform::ChildList& siblings = parent->children();
            while (i < siblings.size() && siblings[i] != &g->transform()) ++i;
            if (i == siblings.size()) return false;
        } else {
            if (!g->scene()) return false;
            const std::vector<GameObject*>& roots = g->scene()->roots;
            while (i < roots.size() && roots[i] != g) ++i;
            if (i == roots.size()) return false;
        }
        out.push_back(static_cast<uint32_t>(i) + 1);
        if (!parent) break;
        g = &parent->gameObject();
    }
    const Scene* scene = g->scene();
    uint32_t sceneIndex = 0;
    if (scene == dontDestroy_.get()) {
        sceneIndex = static_cast<uint32_t>(scenes_.size());
    } else {
        while (sceneIndex < scenes_.size() && scenes_[sceneIndex].get() != scene) ++sceneIndex;
        if (sceneIndex == scenes_.size() || !scene->isLoaded) return false;
    }
    out.push_back(sceneIndex);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
    return true;
}

void World::GatherByPaths(const TypeQuery& q, bool includeInactive) const {
    pathScratch_.clear();
    pathSpans_.clear();
    pathItems_.clear();
    for (int b : q.matches)
        for (Component* c : buckets_[static_cast<size_t>(b)]->items) {
            const size_t begin = pathScratch_.size();
            if (!AppendPath(c, pathScratch_) || (!includeInactive && !c->gameObject().activeInHierarchy())) {
                pathScratch_.resize(begin);
                continue;
            }
            // Offsets and not iterators, since pathScratch_ may move as it grows. Spans and items
            // are swapped together below to stay paired.
            pathSpans_.emplace_back(begin, pathScratch_.size());
            pathItems_.push_back(c);
        }
    auto less = [&](size_t x, size_t y) {
        const auto [xb, xe] = pathSpans_[x];
        const auto [yb, ye] = pathSpans_[y];
        return std::lexicographical_compare(pathScratch_.begin() + static_cast<std::ptrdiff_t>(xb),
                                            pathScratch_.begin() + static_cast<std::ptrdiff_t>(xe),
                                            pathScratch_.begin() + static_cast<std::ptrdiff_t>(yb),
                                            pathScratch_.begin() + static_cast<std::ptrdiff_t>(ye));
    };
    // Insertion sort by path: the list is short, and this keeps it free of allocation.
    for (size_t i = 1; i < pathItems_.size(); ++i)
        for (size_t j = i; j > 0 && less(j, j - 1); --j) {
            std::swap(pathItems_[j], pathItems_[j - 1]);
            std::swap(pathSpans_[j], pathSpans_[j - 1]);
        }
}

// The list returned belongs to the query: a later call for the same query may rewrite it, so the
// reference suits reading at once and not keeping.
const std::vector<Component*>& World::Gather(int query, TypeTest test, bool includeInactive) const {
    TypeQuery& q = QueryFor(query, test);
    // Most frames change nothing a query can see, so the last answer usually stands.
    Listing& l = q.listed[includeInactive ? 1 : 0];
    if (!l.Fresh()) {
        Collect(q, includeInactive, l.items);
        l.hierarchy = hierarchyChanges;
        l.listing = listingChanges;
    }
    return l.items;
}

void World::Collect(const TypeQuery& q, bool includeInactive, std::vector<Component*>& out) const {
    // A current numbering is used as it is. When it is out of date, a few candidates are ordered
    // by climbing from each one, and a larger number pays for the walk over the whole hierarchy.
    if (numberedAt_ != hierarchyChanges) {
        if (Candidates(q) <= kWalkUpLimit) {
            GatherByPaths(q, includeInactive);
            out.assign(pathItems_.begin(), pathItems_.end());
            return;
        }
        Renumber();
    }
    sortScratch_.clear();
    for (int b : q.matches)
        for (Component* c : buckets_[static_cast<size_t>(b)]->items)
            if (Listed(c, includeInactive)) sortScratch_.push_back({OrderKey(c), c});
    std::sort(sortScratch_.begin(), sortScratch_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    out.clear();
    for (const auto& [key, c] : sortScratch_) out.push_back(c);
}

Component* World::First(int query, TypeTest test, bool includeInactive) const {
    TypeQuery& q = QueryFor(query, test);
    Listing& l = q.listed[includeInactive ? 1 : 0];
    if (l.Fresh()) return l.items.empty() ? nullptr : l.items.front();
    if (numberedAt_ != hierarchyChanges) {
        if (Candidates(q) <= kWalkUpLimit) {
            // The whole ordered list comes with the first, so it is kept like Gather's.
            GatherByPaths(q, includeInactive);
            l.items.assign(pathItems_.begin(), pathItems_.end());
            l.hierarchy = hierarchyChanges;
            l.listing = listingChanges;
            return l.items.empty() ? nullptr : l.items.front();
        }
        Renumber();
    }
    // The smallest key wins without sorting. The query's list is not marked fresh here, since this
    // pass finds one component and not the list.
    Component* best = nullptr;
    uint64_t bestKey = 0;
    for (int b : q.matches)
        for (Component* c : buckets_[static_cast<size_t>(b)]->items)
            if (Listed(c, includeInactive)) {
                const uint64_t key = OrderKey(c);
                if (!best || key < bestKey) {
                    best = c;
                    bestKey = key;
                }
            }
    return best;
}

// Expects the object to be unlinked from its parent or scene already. It is destroyed when owned
// goes out of scope, after objects_ and the type buckets are in order again.
void World::Forget(GameObject* go) {
    // Swap-remove from the owning list, then free.
    size_t i = go->worldIndex_;
    assert(i < objects_.size() && objects_[i].get() == go);
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    for (auto& c : go->components_) Untrack(c.get());
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
}

void World::FreeImmediately(GameObject* root) { FreeImmediately(std::vector<GameObject*>{root}); }

// Frees whole subtrees without calling OnDestroy. Unlinking comes first, so a root that lies under
// another root is already detached when the subtrees are walked and is freed once.
void World::FreeImmediately(const std::vector<GameObject*>& roots) {
    Unlink(roots);
    for (GameObject* root : roots) {
        std::vector<GameObject*> all = Subtree(root);
        for (GameObject* g : all) {
            g->MarkDestroyed();
            for (auto& c : g->components_) c->MarkDestroyed();
        }
        for (auto it = all.rbegin(); it != all.rend(); ++it) Forget(*it);
    }
}

std::vector<GameObject*> World::Subtree(GameObject* root) {
    std::vector<GameObject*> all;
    Subtree(root, all);
    return all;
}

void World::Subtree(GameObject* root, std::vector<GameObject*>& all) {
    // Depth first with an explicit stack: a deep hierarchy must not cost call stack.
    static std::vector<GameObject*> stack;  // nothing here runs game code, so one will do
    all.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        // Pushed in reverse, so the first child is popped first and the list keeps sibling order,
        // parents ahead of their children.
        for (auto it = g->transform().children().rbegin(); it != g->transform().children().rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

// Takes the roots out of their parents' or scenes' lists; parent_ and scene_ stay as they were, so
// the callers free the objects right after.
void World::Unlink(const std::vector<GameObject*>& roots) {
    // One or a few (a frame's destroys): a search of each list they leave, without the sets.
    constexpr size_t kFewRoots = 16;
    if (roots.size() <= kFewRoots) {
        for (GameObject* r : roots) r->transform().StructureChanged();
        for (GameObject* r : roots) {
            if (Transform* p = r->transform().parent()) EraseLast(p->children_, &r->transform());
            else if (r->scene_) EraseLast(r->scene_->roots, r);
        }
        return;
    }
    // Many siblings at once (a whole scene): one pass over each list they leave, not one each.
    std::unordered_set<const GameObject*> gone(roots.begin(), roots.end());
    std::unordered_set<Transform*> parents;
    std::unordered_set<Scene*> scenes;
    for (GameObject* r : roots) {
        r->transform().StructureChanged();
        if (Transform* p = r->transform().parent()) parents.insert(p);
        else if (r->scene_) scenes.insert(r->scene_);
    }
    for (Transform* p : parents)
        std::erase_if(p->children_, [&](Transform* t) { return gone.count(&t->gameObject()) != 0; });
    for (Scene* s : scenes) std::erase_if(s->roots, [&](GameObject* g) { return gone.count(g) != 0; });
}

void World::RequestDestroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    if (delay > 0.0f) {
        // The object may be freed before the delay ends, so the handle is checked before the
        // pointer is used. Without an owner, the timer is not cancelled by the death of a
        // behaviour.
        ObjectRegistry::Handle h = obj->handle();
        AddTimer(nullptr, "Destroy", [obj, h] {
            if (ObjectRegistry::IsAlive(h)) World::current().RequestDestroy(obj, 0.0f);
        }, delay, -1.0f);
        return;
    }
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed; destroy its GameObject");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Refs to the object, its components and its children read absent from now on.
        std::vector<GameObject*>& stack = markStack_;
        stack.assign(1, go);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->MarkDestroyed();
            for (auto& c : g->components_) c->MarkDestroyed();
            for (Transform* t : g->transform().children()) stack.push_back(&t->gameObject());
        }
    } else {
        obj->MarkDestroyed();
    }
    destroyQueue_.push_back(obj);
}

void World::DestroyNow(Object* obj) {
    if (!obj) return;
    if (!obj->IsDestroyed()) RequestDestroy(obj, 0.0f);
    // An object already requested is finalised here ahead of the flush. One that is marked but not
    // queued, such as the child of a queued parent, is left to its parent's pass.
    auto it = std::find(destroyQueue_.begin(), destroyQueue_.end(), obj);
    if (it == destroyQueue_.end()) return;
    // Out of the queue before its hooks run, so a flush started from a hook does not take it a
    // second time.
    destroyQueue_.erase(it);
    if (auto* go = dynamic_cast<GameObject*>(obj)) FinalizeDestroy(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) FinalizeComponentDestroy(c);
}

void World::FlushDestroys() {
    // The lists are kept between frames; a flush started from a destroy hook gets its own.
    FlushScratch nested;
    FlushScratch& s = flushing_ ? nested : flushScratch_;
    const bool outermost = !flushing_;
    flushing_ = true;
    bool any = false;
    // OnDestroy may request more destroys; they land in the queue emptied by the swap and make
    // another round.
    while (!destroyQueue_.empty()) {
        any = true;
        s.batch.clear();
        s.batch.swap(destroyQueue_);
        s.queued.assign(s.batch.begin(), s.batch.end());
        std::sort(s.queued.begin(), s.queued.end());
        // Objects leave their lists and memory together after the whole batch's hooks ran.
        s.roots.clear();
        size_t trees = 0;
        // A child queued together with its parent is freed by the parent's pass.
        for (Object* obj : s.batch) {
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                bool underQueued = false;
                for (Transform* t = go->transform().parent(); t && !underQueued; t = t->parent())
                    underQueued = std::binary_search(s.queued.begin(), s.queued.end(), static_cast<const Object*>(&t->gameObject()));
                if (underQueued) continue;
                s.roots.push_back(go);
                if (trees == s.trees.size()) s.trees.emplace_back();
                RunDestroyHooks(go, s.trees[trees++]);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                if (!c->gameObject().IsDestroyed()) FinalizeComponentDestroy(c);
            }
        }
        Unlink(s.roots);
        for (size_t i = 0; i < trees; ++i)
            for (auto it = s.trees[i].rbegin(); it != s.trees[i].rend(); ++it) Forget(*it);
    }
    if (outermost) flushing_ = false;
    if (any)
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnDestroyFlushed();
}

void World::RunDestroyHooks(GameObject* root, std::vector<GameObject*>& all) {
    Subtree(root, all);
    // Two passes: first the whole subtree goes dead and loses its sequences and timers, then the
    // OnDestroy calls run, so by the first of them the subtree has been shut down. Behaviours that
    // have not awoken get no OnDestroy.
    for (GameObject* g : all) {
        for (auto& c : g->components_) {
            if (auto* b = c->AsBehaviour()) {
                b->GoDead();
                StopCoroutines(b, nullptr);
                CancelTimers(b, nullptr);
            }
        }
    }
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (auto* b = c->AsBehaviour(); b && b->awoken_) b->OnDestroy();
}

void World::FinalizeDestroy(GameObject* root) {
    std::vector<GameObject*> all;
    RunDestroyHooks(root, all);
    Unlink({root});
    for (auto it = all.rbegin(); it != all.rend(); ++it) Forget(*it);
}

void World::FinalizeComponentDestroy(Component* c) {
    GameObject& go = c->gameObject();
    if (Behaviour* b = c->AsBehaviour()) {
        b->GoDead();
        StopCoroutines(b, nullptr);
        CancelTimers(b, nullptr);
        if (b->awoken_) b->OnDestroy();
    }
    // Untrack reads c, so it comes before the erase, which frees the component; c must not be used
    // after it.
    Untrack(c);
    std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    auto visit = [&](auto&& self, GameObject* g) -> void {
        if (g->IsDestroyed() || g->limbo_) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        out.push_back(g);
        for (Transform* t : g->transform().children()) self(self, &t->gameObject());
    };
    for (auto& s : scenes_)
        if (s->isLoaded)
            for (GameObject* g : s->roots) visit(visit, g);
    for (GameObject* g : dontDestroy_->roots) visit(visit, g);
    return out;
}

// ---- scenes -----------------------------------------------------------------------------

Scene* World::CreateScene(const std::string& name, const std::string& path, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->path = path;
    s->buildIndex = buildIndex;
    s->isLoaded = true;
    scenes_.push_back(std::move(s));
    ++hierarchyChanges;
    activeScene_ = scenes_.back().get();
    return activeScene_;
}

Scene* World::AdoptScene(std::unique_ptr<Scene> s) {
    s->isLoaded = true;
    ++hierarchyChanges;
    scenes_.push_back(std::move(s));
    activeScene_ = scenes_.back().get();
    return activeScene_;
}

void World::UnloadAllScenes() {
    for (auto& s : scenes_)
        for (GameObject* go : std::vector<GameObject*>(s->roots)) RequestDestroy(go, 0.0f);
    FlushDestroys();
    // Objects created during the teardown hooks land in the active scene; drop them too.
    for (auto& s : scenes_) FreeImmediately(std::vector<GameObject*>(s->roots));
    // Scenes go after their objects, because unlinking still edits the roots of the scene an
    // object belongs to.
    scenes_.clear();
    ++hierarchyChanges;
    activeScene_ = nullptr;
    memory::GiveBackAll();
}

// ---- delayed calls ------------------------------------------------------------------------

namespace {
// A finished record kept for reuse, or a new one when none is spare.
template <class T>
std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& spares) {
    // A spare may still hold values of its last use, so the caller must set the fields anew.
    if (spares.empty()) return std::make_unique<T>();
    std::unique_ptr<T> r = std::move(spares.back());
    spares.pop_back();
    return r;
}
}  // namespace

void World::AddTimer(Behaviour* owner, std::string_view name, std::function<void()> fn, float delay, float rate) {
    // A restart (cancel, then add again) takes back the record it has just cancelled when
    // that is the last one and not among those RunTimers is walking: the order is the one
    // dropping it and appending would give, and a burst of restarts in one frame no longer
    // piles up records.
    const bool restart = timers_.size() > timersRunning_ && timers_.back()->cancelled;
    if (!restart) timers_.push_back(TakeSpare(spareTimers_));
    Timer& t = *timers_.back();
    t.cancelled = false;
    t.owner = owner;
    t.ownerHandle = owner ? owner->handle() : ObjectRegistry::Handle{};
    t.name.assign(name);  // into the kept record's own buffer
    t.fn = std::move(fn);
    // A negative delay counts as 0. A timer added while RunTimers walks lies beyond its range, so
    // it is called on a later run even when due at once.
    t.due = Time::timeAsDouble + std::max(delay, 0.0f);
    t.rate = rate;
}

// A null name matches any name. Records are flagged here and swept by RunTimers, which
// timersCancelled_ tells that there is something to sweep.
void World::CancelTimers(const Behaviour* owner, const std::string* name) {
    // A burst of restarts leaves many cancelled records until the frame's timers run: skip
    // them before comparing names.
    for (auto& t : timers_)
        if (!t->cancelled && t->owner == owner && (!name || t->name == *name)) t->cancelled = timersCancelled_ = true;
}

bool World::HasTimer(const Behaviour* owner, const std::string* name) const {
    for (auto& t : timers_)
        if (!t->cancelled && t->owner == owner && (!name || t->name == *name)) return true;
    return false;
}

void World::RunTimers() {
    // The small allowance keeps rounding from putting a due call off by a frame; IsReady uses the
    // same.
    const double now = Time::timeAsDouble + 1e-7;
    const size_t n = timers_.size();
    timersRunning_ = n;
    for (size_t i = 0; i < n; ++i) {
        Timer& t = *timers_[i];
        if (t.cancelled) continue;
        if (t.owner && !ObjectRegistry::IsAlive(t.ownerHandle)) {
            t.cancelled = timersCancelled_ = true;
            continue;
        }
        if (t.due > now) continue;
        // Counted on from due and not from now, so intervals do not drift. A timer gets one call
        // per run: due at 1.0 with rate 0.1 and now 1.35, it fires once, is due at 1.1 and catches
        // up over the next frames.
        if (t.rate > 0.0f) t.due += t.rate;
        else t.cancelled = timersCancelled_ = true;
        // Called in place: timers live behind pointers, and cancelling only flags them, so
        // the call may cancel or add timers without moving this one.
        if (t.fn) t.fn();
    }
    timersRunning_ = 0;
    // Finished timers wait for reuse, their call dropped now as it was when they were freed.
    // Most frames finish none, and then there is nothing to move.
    if (!timersCancelled_) return;
    timersCancelled_ = false;
    size_t kept = 0;
    for (auto& t : timers_) {
        if (t->cancelled) {
            t->fn = nullptr;
            spareTimers_.push_back(std::move(t));
        } else {
            timers_[kept++] = std::move(t);
        }
    }
    timers_.resize(kept);
}

// ---- timed sequences ----------------------------------------------------------------------

CoroutineHandle World::StartCoroutine(Behaviour* owner, std::string name, Coroutine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<Routine> r = TakeSpare(spareRoutines_);
    r->running = false;
    r->dead = false;
    r->id = nextId_++;
    r->owner = owner;
    r->ownerHandle = owner->handle();
    r->name = std::move(name);
    r->leaf = routine.Release();
    Routine* raw = r.get();
    // Listed before it is driven, so that the first part of the body can already stop its own
    // sequence. raw stays valid if the list grows, because records live behind pointers.
    routines_.push_back(std::move(r));
    Drive(*raw);  // runs at once up to its first wait
    return {raw->id};
}

// The filters add up: a null name and an id of 0 match anything. A sequence that stops itself is
// marked dead and its frames are freed when its resume returns.
void World::StopCoroutines(const Behaviour* owner, const std::string* name, uint64_t id) {
    for (auto& r : routines_) {
        if (r->dead || r->owner != owner) continue;
        if (name && r->name != *name) continue;
        if (id && r->id != id) continue;
        KillRoutine(*r);
    }
}

size_t World::runningCoroutines() const {
    size_t n = 0;
    for (auto& r : routines_) n += r->dead ? 0 : 1;
    return n;
}

void World::KillRoutine(Routine& r) {
    r.dead = true;
    if (r.running) return;  // freed when its current resume returns
    for (Coroutine::Handle h = r.leaf; h;) {
        // Read before the destroy, since the promise lives in the frame being freed. If A awaits B
        // and B awaits C, leaf is C, and C, B and A go in that order.
        Coroutine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    r.leaf = {};
}

bool World::IsReady(const Coroutine::promise_type& p) const {
    // A sequence suspended in this frame goes on in a later one whatever it waits for, so a wait
    // of 0 s still takes a frame.
    if (p.suspendedFrame >= Time::frameCount) return false;
    switch (p.wait) {
        case Coroutine::Wait::GameTime: return Time::timeAsDouble + 1e-7 >= p.until;
        case Coroutine::Wait::RealTime: return Time::unscaledTimeAsDouble + 1e-7 >= p.until;
        case Coroutine::Wait::Until: return !p.condition || p.condition();
        default: return true;
    }
}

// Resumes the innermost sequence until one waits for something other than a child, moving down
// into awaited sequences and back up to their parents within the same call.
void World::Drive(Routine& r) {
    while (!r.dead) {
        Coroutine::Handle h = r.leaf;
        h.promise().wait = Coroutine::Wait::None;
        r.running = true;
        h.resume();
        r.running = false;
        if (r.dead) {
            // Stopped from inside its own resume: KillRoutine could not free the frames then, and
            // running is false now.
            KillRoutine(r);
            return;
        }
        if (h.done()) {
            Coroutine::Handle parent = h.promise().parent;
            h.destroy();
            r.leaf = parent;
            if (!parent) {
                r.dead = true;
                return;
            }
            parent.promise().child = {};
            continue;  // the awaiting sequence goes on in the same frame
        }
        auto& p = h.promise();
        if (p.wait == Coroutine::Wait::Child && p.child) {
            r.leaf = p.child;
            continue;  // an awaited sequence starts at once
        }
        return;
    }
}

void World::RunCoroutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine& r = *routines_[i];
        if (r.dead) continue;
        if (!ObjectRegistry::IsAlive(r.ownerHandle)) {
            KillRoutine(r);
            continue;
        }
        if (IsReady(r.leaf.promise())) Drive(r);
    }
    // Finished records wait for reuse like finished timers.
    size_t kept = 0;
    for (auto& r : routines_) {
        // A dead record still being resumed is kept, as Drive will return to it.
        if (r->dead && !r->running) spareRoutines_.push_back(std::move(r));
        else routines_[kept++] = std::move(r);
    }
    routines_.resize(kept);
}

}  // namespace engine
