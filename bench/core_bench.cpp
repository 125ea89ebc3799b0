// Frame cost of the object model and the cost of copying a template.
#include <benchmark/benchmark.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// The behaviour with per-frame work: at the default speed of 90, a 1/60 s step adds 1.5 to angle.
struct Spinner : Behaviour {
    float speed = 90.0f;
    float angle = 0.0f;
    void Update() override { angle += speed * Time::deltaTime; }
};

// Overrides no Update, and carries a reference to another object's transform, which makes copying
// it more than a copy of plain values.
struct Holder : Behaviour {
    Ref<Transform> target;
    float weight = 1.0f;
};

struct Idle : Behaviour {
    int value = 0;
};

// Fields are registered by name and member pointer; a field added to one of these structs needs
// its own line here to be known to the type registry.
FORECOURT_TYPE(Spinner, Behaviour) {
    t.Field("speed", &Spinner::speed);
    t.Field("angle", &Spinner::angle);
}
FORECOURT_TYPE(Holder, Behaviour) {
    t.Field("target", &Holder::target);
    t.Field("weight", &Holder::weight);
}
FORECOURT_TYPE(Idle, Behaviour) { t.Field("value", &Idle::value); }

// 10,000 behaviours: a mix of per-frame ones and ones with no frame work, on 2,500 objects.
void BM_FrameWith10kBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2500; ++i) {
        GameObject* go = GameObject::Create("Object");
        go->AddComponent<Spinner>();
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
        go->AddComponent<Holder>();
    }
    // One untimed step first, so that work done only on the first frame after creation stays out
    // of the measurement.
    world.Step(1 / 60.0f);
    for (auto _ : state) world.Step(1 / 60.0f);
    // 2,500 objects with 4 behaviours each give 10,000 items per step; half of them, the two
    // Spinners per object, override Update.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

// A 50-object template: a root with 7 groups of 7 children, each with two components and a
// reference into the copy.
void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    World world;
    GameObject* root = GameObject::Create("Template");
    // Deactivated before children and components are added, so the template itself is not running
    // while it is copied.
    root->SetActive(false);
    // Counts objects as they are made: 1 root + 7 groups + 7 * 6 children = 50, reported as a
    // counter so a change to the loops shows in the results.
    int count = 1;
    for (int g = 0; g < 7; ++g) {
        GameObject* group = GameObject::Create("Group");
        group->transform().SetParent(&root->transform());
        ++count;
        for (int c = 0; c < 6; ++c) {
            GameObject* child = GameObject::Create("Child");
            child->transform().SetParent(&group->transform());
            child->AddComponent<Spinner>();
            child->AddComponent<Holder>()->target = &group->transform();
            ++count;
        }
    }
    // The root refers to its own transform, so the copy is made with a reference to the top of the
    // hierarchy as well as to the groups.
    root->AddComponent<Holder>()->target = &root->transform();
    for (auto _ : state) {
        GameObject* copy = Instantiate(*root, Vector3(1, 0, 1), Quaternion::identity);
        benchmark::DoNotOptimize(copy);
        // Destruction and its flush are inside the timed loop, so the figure is for a copy plus
        // its removal. Flushing each time keeps destroyed copies from piling up across iterations.
        Object::Destroy(copy);
        world.FlushDestroys();
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
