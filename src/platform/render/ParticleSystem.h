#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Enum.h"

namespace engine {

// Where particle positions live: relative to the emitter (they move with it) or in the world.
FORECOURT_ENUM(EParticleSpace, Local = 0, World = 1)

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white;
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// A cone emitter along the object's forward. Pure presentation: it draws from its own seeded
// generator, never the game's Random, so effects cannot change how a run plays out.
class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;  // plays whenever it becomes enabled and active
    bool looping = true;
    float duration = 5.0f;        // length of one emission cycle
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float emissionRate = 10.0f;   // particles per second while emitting
    int burstCount = 0;           // emitted at once at the start of every cycle
    float shapeAngle = 25.0f;     // half-angle of the emission cone, degrees
    float gravityModifier = 0.0f; // times 9.81 units/s² downwards
    int maxParticles = 1000;
    EParticleSpace simulationSpace = EParticleSpace::Local;
    bool useAutoRandomSeed = true;  // seed from the instance id instead of randomSeed
    int randomSeed = 0;
    // Test-only switch: on, room once taken is kept, so a run that hands it back and takes it
    // again can be compared with one that never does.
    static inline bool keepRoom = false;

    // Starts a fresh cycle unless already playing; the generator restarts from its seed.
    void Play();
    // A burst takes room for as many particles as can be alive at once when it is made and
    // gives it back once its particles are gone, so a system at rest holds none.
    // Puts room for the particles of `systems` more systems like this one on the engine's
    // lists, for a pool to call at load: bursts made in play then find it there.
    void Stock(int systems) const;
    // Stops emitting; live particles run out their lifetime unless cleared.
    void Stop(bool clear);
    void Stop() { Stop(false); }
    void Clear();
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    bool IsAlive() const { return playing_ || !particles().empty(); }
    int particleCount() const { return static_cast<int>(particles().size()); }
    float time() const { return time_; }  // within the current cycle
    const PartVector<Particle>& particles() const {
        if (burst_.count > 0) EmitBurst();
        return particles_;
    }
    Vector3 WorldPosition(const Particle& p) const;

    // Advances by dt seconds: ages and moves particles, then emits what is due.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    friend class RenderSystem;
    // What one emission reads, taken when it is due.
    struct Emission {
        int count = 0;
        int maxParticles = 0;
        bool world = false;
        float shapeAngle = 0.0f;
        float startSpeed = 0.0f;
        float startLifetime = 0.0f;
        float startSize = 0.0f;
        Color startColor;
        Vector3 position;     // the emitter's, in world space
        Quaternion rotation;  // likewise
    };
    Emission Due(int count) const;
    void EmitNow(const Emission& e) const;
    void EmitBurst() const;
    float NextFloat() const;  // [0, 1)
    void Seed();
    size_t Room() const;  // particles that can be alive at once
    // Hands the particles' block back to the lists when nothing is alive or due.
    void ReleaseIfIdle();

    // Play's burst is made when the particles are first looked at: pooled objects are often
    // switched on and off again before anything simulates or draws them.
    mutable Emission burst_;
    mutable PartVector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    mutable uint32_t rng_ = 1;
    int slot_ = -1;
};

}  // namespace engine
