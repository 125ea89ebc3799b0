/*
 * Runs particle systems inside a real World and checks what they emit, how long it lives and how
 * exactly a run repeats. MakeSystem gives an idle emitter with a fixed seed; a test sets fields,
 * starts it with Play or Emit, and moves time on with world.RunSeconds or Simulate. Results are
 * read back through the particle list, its count and the playing and emitting flags. The last two
 * tests apply one long random script of calls to two setups that must hold byte-identical
 * particles, and the one that changes static switches sets them again before it returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class ParticleSystemTest : public test::RenderFixture {
protected:
    // Long-lived particles and no playOnAwake, so each test decides when emission starts.
    ParticleSystem* MakeSystem(int seed, const char* name = "fx") {
        GameObject* go = GameObject::Create(name);
        // The object stays inactive while the fields are set, so the component first becomes
        // active with playOnAwake already false and the seed already fixed.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
        // No particle reaches this age in the short runs below, so counts equal what was emitted
        // unless a test sets a shorter lifetime.
        ps->startLifetime = 100.0f;
        ps->shapeAngle = 40.0f;
        go->SetActive(true);
        return ps;
    }
    std::vector<Vector3> Positions(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const Particle& p : ps.particles()) out.push_back(ps.WorldPosition(p));
        return out;
    }
};

TEST_F(ParticleSystemTest, SameSeedReplaysExactlyAndAnotherSeedDiffers) {
    ParticleSystem* a = MakeSystem(7, "a");
    ParticleSystem* b = MakeSystem(7, "b");
    ParticleSystem* c = MakeSystem(8, "c");
    for (ParticleSystem* ps : {a, b, c}) ps->Play();
    world.RunSeconds(1.0f);

    // Asserted first, because two empty lists would also be equal and the comparison below would
    // mean nothing.
    ASSERT_EQ(a->particleCount(), 10);
    EXPECT_EQ(Positions(*a), Positions(*b));
    EXPECT_NE(Positions(*a), Positions(*c));

    // Replaying after a stop starts the same sequence again.
    const std::vector<Vector3> first = Positions(*a);
    // The ten live particles must go, or the replay would be added to them and could not equal the
    // first list.
    a->Stop(true);
    a->Play();
    world.RunSeconds(1.0f);
    EXPECT_EQ(Positions(*a), first);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateInsideTheConeAndLeavesGameRandomAlone) {
    // The first value after seeding is noted and the generator is seeded again, so the same value
    // is due next. One draw by the particle system from this shared generator would shift it,
    // which the last check of the test would show.
    Random::InitState(99);
    const float expected = Random::Value();
    Random::InitState(99);

    ParticleSystem* ps = MakeSystem(3);
    ps->emissionRate = 30.0f;
    ps->startSpeed = 2.0f;
    ps->Play();
    world.RunSeconds(2.0f);
    EXPECT_EQ(ps->particleCount(), 60);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
        EXPECT_LE(Vector3::Angle(Vector3::forward, p.velocity), 40.0f + 1e-3f);
    }
    EXPECT_FLOAT_EQ(Random::Value(), expected);
}

// The burst at time 0 is dead by 0.5. At 0.98 the one-second cycle is still open; at 1.08 it has
// closed, but particles emitted near its end live until about 1.5, so the system still plays. At
// 1.68 the last has died and playing ends with it.
TEST_F(ParticleSystemTest, NonLoopingCycleStopsEmittingThenEndsWhenParticlesDie) {
    ParticleSystem* ps = MakeSystem(1);
    ps->looping = false;
    ps->duration = 1.0f;
    ps->startLifetime = 0.5f;
    ps->burstCount = 4;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 4);  // the burst comes with Play
    world.RunSeconds(0.98f);
    EXPECT_TRUE(ps->isEmitting());
    world.RunSeconds(0.1f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    world.RunSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
    ParticleSystem* ps = MakeSystem(1);
    ps->Play();
    world.RunSeconds(1.0f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    world.RunSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 10);  // no new ones, old ones still flying
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // Deactivating the object clears it; playOnAwake plays again on return.
    ps->playOnAwake = true;
    // Emit also works on a stopped system; these five make the zero after deactivation show a real
    // clearing.
    ps->Emit(5);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    ParticleSystem* local = MakeSystem(2, "local");
    ParticleSystem* free = MakeSystem(2, "world");
    free->simulationSpace = EParticleSpace::World;
    // Each system emits at the origin and is moved afterwards. With the move first, both particles
    // would start at the new place and the two spaces could not be told apart.
    for (ParticleSystem* ps : {local, free}) {
        ps->startSpeed = 0.0f;
        ps->Emit(1);
        ps->transform().SetPosition({5, 0, 0});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vector3(5, 0, 0));
    EXPECT_EQ(free->WorldPosition(free->particles()[0]), Vector3::zero);
}

TEST_F(ParticleSystemTest, GravityAndCapApply) {
    ParticleSystem* ps = MakeSystem(4);
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    world.RunSeconds(1.0f);
    const Particle& p = ps->particles()[0];
    // One second of full gravity gives a speed of 9.81 and a fall of 0.5 * 9.81 = 4.9. The limits
    // are loose because the world advances in steps, which lands a little beside the exact values.
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);
    EXPECT_LT(p.position.y, -4.0f);
}

// Play's burst is made only when something looks. Two emitters get the same random calls;
// one is looked at after every call, the other now and then, and they must agree bit for bit.
TEST_F(ParticleSystemTest, ABurstMadeLateMatchesOneMadeAtOnceThroughRandomCalls) {
    ParticleSystem* eager = MakeSystem(5, "eager");
    ParticleSystem* late = MakeSystem(5, "late");
    // Compares raw bytes, so a difference in the last bit of a float counts. Reading the particles
    // is itself a look, so a burst still pending is made here.
    auto same = [](const ParticleSystem& a, const ParticleSystem& b) {
        if (a.particles().size() != b.particles().size()) return false;
        return std::memcmp(a.particles().data(), b.particles().data(), a.particles().size() * sizeof(Particle)) == 0;
    };
    std::mt19937 rng(2024);
    auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int compared = 0;
    for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        const int kind = std::uniform_int_distribution<int>(0, 11)(rng);
        // All arguments are drawn once per step, before the loop over the two systems. Drawing
        // inside that loop would give each system different values.
        const Vector3 spot{any(-5, 5), any(0, 2), any(-5, 5)};
        const Quaternion turn = Quaternion::Euler(any(0, 360), any(0, 360), 0);
        const int count = std::uniform_int_distribution<int>(0, 12)(rng);
        const float dt = any(0.0f, 0.3f);
        for (ParticleSystem* ps : {eager, late}) {
            switch (kind) {
                case 0: case 1: ps->Play(); break;
                case 2: ps->Stop(false); break;
                case 3: ps->Stop(true); break;
                case 4: ps->Emit(count); break;
                case 5: ps->Simulate(dt); break;
                case 6: ps->transform().SetPositionAndRotation(spot, turn); break;
                case 7: ps->gameObject().SetActive(!ps->gameObject().activeSelf()); break;
                case 8: ps->playOnAwake = !ps->playOnAwake; break;
                case 9:
                    // A burst may still be pending when these fields change. The new colour, speed
                    // and angle must not leak into particles that the eager system made with the
                    // old ones.
                    ps->startColor = Color(spot.x, spot.y, spot.z, 1);
                    ps->startSpeed = spot.y;
                    ps->shapeAngle = 10.0f * static_cast<float>(count);
                    break;
                case 10:
                    ps->burstCount = count;
                    ps->maxParticles = 4 + 3 * count;
                    ps->simulationSpace = count % 2 ? EParticleSpace::World : EParticleSpace::Local;
                    break;
                case 11: ps->Clear(); break;
            }
        }
        (void)eager->particleCount();
        // About one step in seven compares, some 430 of 3000, so several calls can pile up on the
        // late system before its burst is made.
        if (std::uniform_int_distribution<int>(0, 6)(rng) == 0) {
            ++compared;
            EXPECT_TRUE(same(*eager, *late)) << "step " << step;
        }
    }
    EXPECT_TRUE(same(*eager, *late));
    EXPECT_GT(compared, 300);
}

// A system at rest hands its room back and takes a block again for its next burst, often one
// another system just filled. The same random calls on short-lived puffs must give the same
// particles, bit for bit, as a run where every system keeps its own fresh room.
TEST_F(ParticleSystemTest, RoomHandedBackAndTakenAgainCarriesNothingOver) {
    struct Run {
        std::vector<std::vector<Particle>> seen;
        int handedBack = 0;
    };
    // Plays one script with room either kept or reused. The calls come from a generator with a
    // fixed seed, not from particle contents, so both runs get the same ones.
    auto play = [&](bool reuse) {
        ParticleSystem::keepRoom = !reuse;
        BlockLists::recycling = reuse;
        Run run;
        std::vector<ParticleSystem*> puffs;
        for (int i = 0; i < 4; ++i) {
            ParticleSystem* ps = MakeSystem(11 + i, "puff");
            ps->startLifetime = 0.3f;
            ps->looping = i == 3;
            ps->duration = 0.2f;
            ps->burstCount = 4 + 2 * i;
            ps->maxParticles = 10 + i;
            ps->emissionRate = i == 2 ? 20.0f : 0.0f;
            ps->simulationSpace = i % 2 ? EParticleSpace::World : EParticleSpace::Local;
            puffs.push_back(ps);
        }
        std::mt19937 rng(77);
        auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        for (int step = 0; step < 2000; ++step) {
            ParticleSystem* ps = puffs[std::uniform_int_distribution<size_t>(0, puffs.size() - 1)(rng)];
            const bool hadRoom = ps->particles().capacity() > 0;
            switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
                case 0: case 1: ps->Play(); break;
                case 2: ps->Stop(std::uniform_int_distribution<int>(0, 1)(rng) == 1); break;
                case 3: ps->Emit(std::uniform_int_distribution<int>(0, 6)(rng)); break;
                case 4: case 5: ps->Simulate(any(0.0f, 0.3f)); break;
                case 6: ps->gameObject().SetActive(!ps->gameObject().activeSelf()); break;
                case 7: ps->startLifetime = any(0.05f, 0.6f); break;
            }
            if (hadRoom && ps->particles().capacity() == 0) ++run.handedBack;
            // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void
            // and this lambda returns a Run.
            if (reuse && !ps->IsAlive()) EXPECT_EQ(ps->particles().capacity(), 0u) << "step " << step;
            for (ParticleSystem* p : puffs) run.seen.emplace_back(p->particles().begin(), p->particles().end());
        }
        for (ParticleSystem* p : puffs) Object::DestroyImmediate(&p->gameObject());
        ParticleSystem::keepRoom = false;
        BlockLists::recycling = true;
        return run;
    };
    const Run kept = play(false);
    const Run reused = play(true);
    // The first run is a baseline only if no room was given up in it, and the second proves
    // something only if that happened often.
    EXPECT_EQ(kept.handedBack, 0);
    EXPECT_GT(reused.handedBack, 100);
    ASSERT_EQ(kept.seen.size(), reused.seen.size());
    for (size_t i = 0; i < kept.seen.size(); ++i) {
        const auto& a = kept.seen[i];
        const auto& b = reused.seen[i];
        // Record i is puff i % 4 after step i / 4, so record 4001 is puff 1 after step 1000. Sizes
        // are compared first to keep memcmp within both lists.
        ASSERT_TRUE(a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0) << "record " << i;
    }
}

}  // namespace
