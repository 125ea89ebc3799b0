#include <gtest/gtest.h>

#include <vector>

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
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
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

    ASSERT_EQ(a->particleCount(), 10);
    EXPECT_EQ(Positions(*a), Positions(*b));
    EXPECT_NE(Positions(*a), Positions(*c));

    // Replaying after a stop starts the same sequence again.
    const std::vector<Vector3> first = Positions(*a);
    a->Stop(true);
    a->Play();
    world.RunSeconds(1.0f);
    EXPECT_EQ(Positions(*a), first);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateInsideTheConeAndLeavesGameRandomAlone) {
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
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);
    EXPECT_LT(p.position.y, -4.0f);
}

}  // namespace
