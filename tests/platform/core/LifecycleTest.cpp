/*
 * Drives a World by hand, a frame or a span of seconds at a time, and checks when behaviour hooks,
 * repeated calls, destruction and coroutines take effect. Recorder hooks append to one shared
 * journal, so a single comparison proves both the order and the absence of further calls. The
 * other behaviours keep logs of their own, which tests read between steps. The clone test depends
 * on the type registrations near the top, and the repeated call on one that names its method. The
 * last test runs a small model of the coroutine scheduler beside the real one and compares the two
 * after every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// Outlives each test's World, so entries from one test would still be here in the next if SetUp
// did not clear it.
std::vector<std::string> journal;

struct Recorder : Behaviour {
    std::string tagName = "r";
    void Awake() override { journal.push_back(tagName + ".Awake"); }
    void OnEnable() override { journal.push_back(tagName + ".OnEnable"); }
    void Start() override { journal.push_back(tagName + ".Start"); }
    void Update() override { journal.push_back(tagName + ".Update"); }
    void OnDisable() override { journal.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tagName + ".OnDestroy"); }
};

// Overrides no hook at all, which is what gives it an empty hook mask.
struct Quiet : Behaviour {};

// Holds one reference to an object, one to a component and one to a transform, plus a plain value
// whose default of 3 differs from the 7 the clone test sets.
struct Linker : Behaviour {
    Ref<GameObject> other;
    Ref<Recorder> recorder;
    Ref<Transform> anchor;
    int count = 3;
};

FORECOURT_TYPE(Recorder, Behaviour) { t.Field("tagName", &Recorder::tagName); }
FORECOURT_TYPE(Linker, Behaviour) {
    t.Field("other", &Linker::other);
    t.Field("recorder", &Linker::recorder);
    t.Field("anchor", &Linker::anchor);
    t.Field("count", &Linker::count);
}

class LifecycleTest : public ::testing::Test {
protected:
    // The echo switch is static and outlasts the fixture, so TearDown has to turn it back on for
    // whatever test runs next.
    void SetUp() override {
        journal.clear();
        Debug::SetEcho(false);
    }
    void TearDown() override { Debug::SetEcho(true); }
    // A new one for each test. GameObject::Create takes no world argument, yet what it makes is
    // stepped and counted by this one.
    World world;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first step and comes just
// before that step's Update.
TEST_F(LifecycleTest, HookOrderAcrossCreateActivateDeactivateDestroy) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    world.Step(1 / 60.0f);
    world.Step(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

    // Two steps but one Update: the step taken while inactive adds nothing, and coming back
    // repeats neither Awake nor Start.
    journal.clear();
    go->SetActive(false);
    world.Step(1 / 60.0f);
    go->SetActive(true);
    world.Step(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));

    journal.clear();
    Object::Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // The step that carries out the destruction gives no last Update, only OnDisable and then
    // OnDestroy.
    world.Step(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    // Must come after SetParent: on an object that is still active in the hierarchy, AddComponent
    // would run Awake and OnEnable at once.
    child->AddComponent<Recorder>();
    world.Step(1 / 60.0f);
    EXPECT_TRUE(journal.empty());

    parent->SetActive(true);
    world.Step(1 / 60.0f);
    // Switching off and on between two steps still reports both hooks, so the changes are not
    // merged into nothing.
    parent->SetActive(false);
    parent->SetActive(true);
    world.Step(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable",
                                                 "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourDoesNotStartUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // The component was enabled when added, so Awake and OnEnable have already run; what disabling
    // holds back is Start, which then waits through both frames.
    r->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    journal.clear();
    r->SetEnabled(true);
    world.Step(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyedRefIsAbsentAtOnceAndObjectGoneAtFrameEnd) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B");
    child->transform().SetParent(&go->transform());
    Ref<GameObject> ref = go;
    Ref<Transform> childRef = &child->transform();
    size_t before = world.objectCount();

    Object::Destroy(go);
    // References go empty while the object still counts in the world, so a Ref tests for pending
    // destruction and not just for freed memory.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(world.objectCount(), before);
    world.Step(1 / 60.0f);
    // Two fewer, for the parent and the child that went with it.
    EXPECT_EQ(world.objectCount(), before - 2);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, OnlyBehavioursWithPerFrameWorkAreWalked) {
    GameObject* go = GameObject::Create("A");
    auto* quiet = go->AddComponent<Quiet>();
    auto* rec = go->AddComponent<Recorder>();
    EXPECT_EQ(quiet->hookMask(), 0);
    // The mask is exactly kUpdate although Recorder also overrides Awake, Start and the enable,
    // disable and destroy hooks: those do not run per frame and set no bit.
    EXPECT_EQ(rec->hookMask(), Behaviour::kUpdate);
}

TEST_F(LifecycleTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tmpl = GameObject::Create("Car");
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&tmpl->transform());
    body->transform().SetLocalPosition({0, 1, 2});
    auto* rec = body->AddComponent<Recorder>();
    rec->tagName = "body";
    auto* link = tmpl->AddComponent<Linker>();
    // This target lies outside the template and must stay shared; the next two lie inside it and
    // must be swapped for their counterparts in the copy.
    link->other = outside;
    link->recorder = rec;
    link->anchor = &body->transform();
    link->count = 7;

    GameObject* copy = Instantiate(*tmpl, Vector3(10, 0, 0), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Car(Clone)");
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    Transform* cbody = copy->transform().Find("Body");
    ASSERT_NE(cbody, nullptr);
    EXPECT_EQ(cl->other.get(), outside);
    EXPECT_EQ(cl->recorder.get(), cbody->gameObject().GetComponent<Recorder>());
    EXPECT_EQ(cl->anchor.get(), cbody);
    EXPECT_EQ(cl->count, 7);
    EXPECT_EQ(cbody->gameObject().GetComponent<Recorder>()->tagName, "body");
    // The body's local (0, 1, 2) under a root placed at (10, 0, 0) without rotation gives (10, 1,
    // 2).
    EXPECT_EQ(cbody->position(), Vector3(10, 1, 2));
}

struct Clock : Behaviour {
    std::vector<float> calls;
    void Start() override { InvokeRepeating("Tick", 0.0f, 1.0f); }
    void Tick() { calls.push_back(Time::time); }
};
// InvokeRepeating is given its method as a string, so Tick has to be registered under that same
// name.
FORECOURT_TYPE(Clock, Behaviour) { t.Method("Tick", &Clock::Tick); }

TEST_F(LifecycleTest, InvokeRepeatingRunsAtOnceThenEveryPeriod) {
    auto* clock = GameObject::Create("C")->AddComponent<Clock>();
    // Fourteen frames, at 0.25 to 3.5 seconds. Ticks fall at 0.25, 1.25, 2.25 and 3.25, and the
    // next would be due at 4.25, hence four calls.
    world.RunSeconds(3.5f, 0.25f);
    ASSERT_EQ(clock->calls.size(), 4u);
    EXPECT_FLOAT_EQ(clock->calls[0], 0.25f);  // the first frame, in which Start ran
    EXPECT_FLOAT_EQ(clock->calls[1], 1.25f);
    EXPECT_FLOAT_EQ(clock->calls[3], 3.25f);
    EXPECT_TRUE(clock->IsInvoking("Tick"));
    clock->CancelInvoke("Tick");
    EXPECT_FALSE(clock->IsInvoking());
}

struct Waiter : Behaviour {
    std::vector<int64_t> frames;
    Coroutine Sequence() {
        frames.push_back(Time::frameCount);
        co_await WaitForSeconds{0.3f};
        frames.push_back(Time::frameCount);
        co_await NextFrame{};
        frames.push_back(Time::frameCount);
        co_await WaitForSeconds{10.0f};
        frames.push_back(Time::frameCount);
    }
};

TEST_F(LifecycleTest, CoroutineResumesAtFirstFrameAfterItsWaitAndStopsOnDeactivate) {
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Waiter>();
    world.Step(0.1f);  // frame 1, time 0.1
    // Runs the body at once up to its first co_await, so frame 1 is logged before any further
    // step.
    w->StartCoroutine(w->Sequence());
    EXPECT_EQ(w->frames, (std::vector<int64_t>{1}));
    world.RunFrames(2, 0.1f);  // times 0.2, 0.3: not yet at 0.4
    EXPECT_EQ(w->frames.size(), 1u);
    world.Step(0.1f);  // time 0.4 = 0.1 + 0.3
    EXPECT_EQ(w->frames, (std::vector<int64_t>{1, 4}));
    world.Step(0.1f);
    EXPECT_EQ(w->frames, (std::vector<int64_t>{1, 4, 5}));
    EXPECT_EQ(world.runningCoroutines(), 1u);
    go->SetActive(false);
    EXPECT_EQ(world.runningCoroutines(), 0u);
    go->SetActive(true);
    // Runs past the ten-second wait: a fourth entry would mean that reactivating had revived the
    // stopped sequence.
    world.RunSeconds(11.0f, 0.1f);
    EXPECT_EQ(w->frames.size(), 3u);
}

struct Nester : Behaviour {
    std::vector<std::string> log;
    Coroutine Inner() {
        log.push_back("inner begins");
        co_await NextFrame{};
        log.push_back("inner ends");
    }
    Coroutine Outer() {
        log.push_back("outer begins");
        co_await Inner();
        log.push_back("outer ends");
    }
};

TEST_F(LifecycleTest, AwaitingASequenceRunsItToTheEnd) {
    auto* n = GameObject::Create("N")->AddComponent<Nester>();
    n->StartCoroutine("outer", n->Outer());
    EXPECT_EQ(n->log, (std::vector<std::string>{"outer begins", "inner begins"}));
    // One step finishes both: the outer sequence goes on in the frame its inner one ends, without
    // waiting another.
    world.Step(0.1f);
    EXPECT_EQ(n->log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
    // Starting again logs two more entries at once, making six. Stopping the outer sequence by
    // name must also drop the inner one it awaits, or the step would add a seventh.
    n->StartCoroutine("outer", n->Outer());
    n->StopCoroutine("outer");
    world.Step(0.1f);
    EXPECT_EQ(n->log.size(), 6u);
}

}  // namespace

namespace {

// Sequences of three frame sizes (the largest past the reused size classes), each checking
// that its locals survive its waits.
struct Juggler : Behaviour {
    std::vector<int> done;
    std::vector<int> corrupt;
    template <size_t N>
    Coroutine Hold(int id, int waits) {
        int local[N];
        // With id 2, element 3 holds 15841. Ids lie 7919 apart and N is at most 2000, so no two
        // sequences share a value and another's data shows at whatever index it lands.
        for (size_t k = 0; k < N; ++k) local[k] = id * 7919 + static_cast<int>(k);
        for (int w = 0; w < waits; ++w) {
            co_await NextFrame{};
            for (size_t k = 0; k < N; ++k)
                if (local[k] != id * 7919 + static_cast<int>(k)) {
                    corrupt.push_back(id);
                    co_return;
                }
        }
        done.push_back(id);
    }
};

TEST_F(LifecycleTest, ReusedSequenceMemoryActsLikeNewThroughRandomStartsAndStops) {
    auto* j = GameObject::Create("J")->AddComponent<Juggler>();
    struct Live { int id; int left; CoroutineHandle handle; };
    std::vector<Live> live;
    std::vector<CoroutineHandle> finished;  // stopping these must touch nothing
    std::vector<int> expectDone;
    uint32_t rng = 12345;
    // Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
    // soonest in this kind of generator. The fixed seed makes each run identical.
    auto next = [&](uint32_t n) { rng = rng * 1664525u + 1013904223u; return (rng >> 8) % n; };
    int ids = 0;
    for (int frame = 0; frame < 400; ++frame) {
        for (uint32_t s = next(4); s > 0; --s) {
            const int id = ++ids, waits = 1 + static_cast<int>(next(6));
            // Dies at the end of this pass, while the stop by name below builds an equal string,
            // so names must match by content.
            const std::string name = "sequence " + std::to_string(id) + " with a name past the short-string size";
            // About a third of the starts go to each frame size.
            Coroutine c = next(3) == 0 ? j->Hold<2000>(id, waits) : next(2) ? j->Hold<40>(id, waits) : j->Hold<300>(id, waits);
            live.push_back({id, waits, j->StartCoroutine(name, std::move(c))});
        }
        switch (next(4)) {
            case 0:
                if (!live.empty()) {
                    const size_t k = next(static_cast<uint32_t>(live.size()));
                    if (next(2)) j->StopCoroutine(live[k].handle);
                    else j->StopCoroutine("sequence " + std::to_string(live[k].id) + " with a name past the short-string size");
                    // Leaves the model without reaching expectDone, so a stopped sequence that
                    // still finished would show as an extra id.
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
                }
                break;
            case 1:
                // If a stale handle stopped a newer sequence that took over the memory, the
                // running count checked below would fall short.
                if (!finished.empty()) j->StopCoroutine(finished[next(static_cast<uint32_t>(finished.size()))]);
                break;
            default: break;
        }
        world.Step(0.1f);
        for (size_t k = 0; k < live.size();) {
            // Each step uses up one wait, and sequences start before the step, so one with a
            // single wait ends in the frame that started it.
            if (--live[k].left == 0) {
                expectDone.push_back(live[k].id);
                finished.push_back(live[k].handle);
                // The next entry slides into position k, so k stays put here.
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                ++k;
            }
        }
        ASSERT_EQ(world.runningCoroutines(), live.size()) << "frame " << frame;
    }
    // Sequences ending in the same frame may finish in another order than the model lists them, so
    // only the sets of ids are compared.
    std::sort(j->done.begin(), j->done.end());
    std::sort(expectDone.begin(), expectDone.end());
    EXPECT_EQ(j->done, expectDone);
    EXPECT_TRUE(j->corrupt.empty()) << j->corrupt.size() << " sequences found their locals changed";
}

}  // namespace
