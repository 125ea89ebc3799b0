/*
 * Emits, moves and retires particles, with randomness drawn from a generator of its own. Play only
 * records its opening burst; the particles are made when something reads them, simulates or emits
 * more. A delayed or dropped burst must use up the same random numbers as one made at once,
 * otherwise later particles would differ. Storage is reserved at the first emission and handed
 * back once nothing is playing, pending or alive.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/RenderSystem.h"

namespace engine {

FORECOURT_TYPE(ParticleSystem, Behaviour) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration).Unit("s");
    t.Field("startLifetime", &ParticleSystem::startLifetime).Unit("s");
    t.Field("startSpeed", &ParticleSystem::startSpeed).Unit("units/s");
    t.Field("startSize", &ParticleSystem::startSize).Unit("units");
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("emissionRate", &ParticleSystem::emissionRate).Unit("1/s");
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle).Unit("degrees");
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
    t.Method("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Seed() {
    // One round of a 32-bit finaliser spreads neighbouring seeds; xorshift needs non-zero state.
    uint32_t x = static_cast<uint32_t>(useAutoRandomSeed ? GetInstanceID() : randomSeed) + 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    rng_ = x ? x : 1u;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is never
// returned.
float ParticleSystem::NextFloat() const {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (playing_) return;
    if (burst_.count > 0) EmitBurst();  // an earlier burst draws from the earlier seed
    Seed();
    playing_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    // The settings and world placement are captured now, so changes made before the burst is built
    // do not affect it.
    burst_ = Due(burstCount);
}

// With a lifetime and duration of 5, a rate of 10 and bursts of 30, looping gives 2 bursts: 60 +
// 50 + 1 = 111, then limited by maxParticles. It sizes the reservation only; manual Emit calls may
// go past it.
size_t ParticleSystem::Room() const {
    const float alive = std::max(startLifetime, 0.0f);
    const float bursts = looping && duration > 0.0f ? std::ceil(alive / duration) + 1.0f : 1.0f;
    const float steady = static_cast<float>(std::max(burstCount, 0)) * bursts + std::ceil(std::max(emissionRate, 0.0f) * alive) + 1.0f;
    return static_cast<size_t>(std::clamp(steady, 0.0f, static_cast<float>(std::max(maxParticles, 0))));
}

void ParticleSystem::Stock(int systems) const {
    if (const size_t room = Room(); room > 0 && systems > 0)
        memory::parts.StockBlocks(room * sizeof(Particle), static_cast<size_t>(systems));
}

void ParticleSystem::ReleaseIfIdle() {
    if (keepRoom || playing_ || burst_.count > 0 || !particles_.empty() || particles_.capacity() == 0) return;
    // Swapping with an empty list gives up the block, which clear() alone would keep.
    PartVector<Particle>().swap(particles_);
}

// Without clear, a burst still pending survives and is made later; its count also stops
// ReleaseIfIdle from giving up the storage.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitDebt_ = 0.0f;
    if (clear) Clear();
    else ReleaseIfIdle();
}

void ParticleSystem::Clear() {
    if (burst_.count > 0) {
        // Dropped unseen: only the generator has to move on as if they had been made.
        const int made = std::clamp(burst_.maxParticles - static_cast<int>(particles_.size()), 0, burst_.count);
        // Two draws for each particle match the phi and cosT draws in EmitNow. A burst of 10 with
        // space for 4 skips 8 numbers.
        for (int i = 0; i < 2 * made; ++i) NextFloat();
        burst_.count = 0;
    }
    particles_.clear();
    ReleaseIfIdle();
}

ParticleSystem::Emission ParticleSystem::Due(int count) const {
    Emission e;
    e.count = count;
    e.maxParticles = maxParticles;
    e.world = simulationSpace == EParticleSpace::World;
    e.shapeAngle = shapeAngle;
    e.startSpeed = startSpeed;
    e.startLifetime = startLifetime;
    e.startSize = startSize;
    e.startColor = startColor;
    // The transform is read only when a world-space particle can really be made. The size is
    // current because Play and Emit build any pending burst before calling this.
    if (e.world && count > 0 && maxParticles > static_cast<int>(particles_.size())) {
        const Transform& t = transform();
        e.position = t.position();
        e.rotation = t.rotation();
    }
    return e;
}

void ParticleSystem::Emit(int count) {
    // The pending burst goes first, so particle order and random draws stay as if it had been made
    // in Play.
    if (burst_.count > 0) EmitBurst();
    EmitNow(Due(count));
}

void ParticleSystem::EmitBurst() const {
    const Emission e = burst_;
    burst_.count = 0;
    EmitNow(e);
}

void ParticleSystem::EmitNow(const Emission& e) const {
    // Room is taken when the first particle comes, so that emitting while playing never
    // grows the list.
    if (e.count > 0 && particles_.capacity() == 0) particles_.reserve(Room());
    // An angle of 0 gives 1, straight ahead; 180 gives -1, a full sphere.
    const float cosMax = Mathf::Cos(Mathf::Clamp(e.shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < e.count && static_cast<int>(particles_.size()) < e.maxParticles; ++i) {
        // Uniform over the cone's cap: cos(theta) is uniform between cos(angle) and 1.
        const float phi = NextFloat() * 2.0f * Mathf::PI;
        const float cosT = 1.0f - NextFloat() * (1.0f - cosMax);
        // Rounding can push the difference slightly below zero, which the square root would turn
        // into NaN.
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const Vector3 dir{sinT * Mathf::Cos(phi), sinT * Mathf::Sin(phi), cosT};
        Particle p;
        p.position = e.world ? e.position : Vector3::zero;
        p.velocity = (e.world ? e.rotation * dir : dir) * e.startSpeed;
        p.lifetime = e.startLifetime;
        p.size = e.startSize;
        p.color = e.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (burst_.count > 0) EmitBurst();
    Vector3 gravity = Vector3::down * (kGravity * gravityModifier);
    // Local particles keep their velocities in the emitter's frame, so gravity has to be turned
    // into it.
    if (simulationSpace == EParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so each move uses the updated speed.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) {
        ReleaseIfIdle();
        return;
    }
    // A system that does not loop emits only for the part of the step inside its duration: at 4.9
    // of 5 seconds, a step of 0.2 counts as 0.1.
    const float emitting = looping ? dt : std::clamp(duration - time_, 0.0f, dt);
    emitDebt_ += emissionRate * emitting;
    // The fraction carries over to the next step: 25 per second at steps of 0.1 owes 2.5, so 2
    // come now and 3 next time.
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);

    time_ += dt;
    if (looping && duration > 0.0f) {
        // A long step can finish several cycles: with a duration of 1, a time of 2.3 gives two
        // bursts and leaves 0.3. The positive duration required above lets this loop end.
        while (time_ >= duration) {
            time_ -= duration;
            Emit(burstCount);
        }
    } else if (time_ >= duration) {
        // Holding the time at the duration makes isEmitting false, while playing_ stays true until
        // the last particle has gone.
        time_ = duration;
        if (particles_.empty()) {
            playing_ = false;
            ReleaseIfIdle();
        }
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == EParticleSpace::World) return p.position;
    const Transform& t = transform();
    return t.position() + t.rotation() * p.position;
}

void ParticleSystem::OnEnable() {
    RenderSystem::Get().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

ParticleSystem::~ParticleSystem() {
    // A slot of 0 or more means the system is still listed, and the list must not keep a pointer
    // to a destroyed object.
    if (slot_ >= 0)
        if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace engine
