#pragma once
// A particle effect: muzzle flashes, sparks, blood spray, smoke, fire. Particles are simulated on the CPU
// in game time by the render system's Advance phase, also in headless runs, so an effect behaves the same
// in a test as on screen. Each particle is drawn as a camera-facing quad with the system's material.
//
// A system emits for `duration` seconds (again and again when `looping`): `rateOverTime` particles per
// second plus its bursts, from its shape, along the shape's directions at the start speed. Play on awake
// means: play whenever the object becomes active (created, instantiated or re-activated); deactivating the
// object stops the system and clears its particles.
//
// Restart an effect with Stop(true, StopBehavior::StopEmittingAndClear) then Play().

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Rng.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine {

// A value picked uniformly between min and max (both included) for every new particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float min_, float max_) : min(min_), max(max_) {}
    float Pick(Rng& rng) const { return min == max ? min : rng.Range(min, max); }
};

// A colour picked between two colours (a uniform blend) for every new particle.
struct ColorRange {
    Color min = Color::white;
    Color max = Color::white;
    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& c) : min(c), max(c) {}
    constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
    Color Pick(Rng& rng) const { return min == max ? min : Color::Lerp(min, max, rng.Value()); }
};

// `count` particles (picked from minCount..maxCount) at `time` seconds into each cycle, repeated cycleCount
// times every repeatInterval seconds.
struct ParticleBurst {
    float time = 0.0f;
    int minCount = 30;
    int maxCount = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

enum class ParticleShapeType {
    None,        // from the origin along +z
    Sphere,      // from inside the sphere (or its surface), outwards
    Hemisphere,  // the +z half of the sphere
    Cone,        // from a disc of `radius` on the xy plane, spreading up to `angle` from +z
    Box,         // from inside a box of `boxScale`, along +z
};

struct ParticleShape {
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;  // cone half angle, degrees
    float radius = 1.0f;
    Vector3 boxScale = Vector3::one;
    bool emitFromShell = false;          // sphere and hemisphere: the surface only
    float randomDirectionAmount = 0.0f;  // 0: shape directions, 1: random directions
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the object
    World,  // particles stay where they were emitted
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// What a non-looping system does with its object once it has finished playing.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees, about the view axis
    Color startColor = Color::white;
};

class ParticleSystem final : public Behaviour {
public:
    static constexpr float kGravity = -9.81f;  // world y acceleration scaled by gravityModifier

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    float startSpeedMultiplier = 1.0f;
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    ColorRange startColor;
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool useAutoRandomSeed = true;  // otherwise every Play starts from randomSeed
    uint32_t randomSeed = 0;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    bool shapeEnabled = true;
    ParticleShape shape;

    // Over each particle's life (0 at birth, 1 at death).
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;  // multiplies the start size

    MaterialPtr material;  // null: Material::DefaultParticle()

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts emitting from the beginning of a cycle; does nothing while playing. With children, the systems
    // on active objects below do the same.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle; playing goes on.
    void Clear(bool withChildren = true);
    // Emits count particles at once, playing or not (up to maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return rt_.playing; }
    bool IsEmitting() const { return rt_.playing && rt_.emitting; }
    bool IsStopped() const { return !rt_.playing && rt_.particles.empty(); }
    bool IsAlive() const { return IsEmitting() || !rt_.particles.empty(); }
    int ParticleCount() const { return static_cast<int>(rt_.particles.size()); }
    // Seconds into the current cycle.
    float Time() const { return rt_.time; }

    const std::vector<Particle>& Particles() const { return rt_.particles; }
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Vector3 WorldPosition(const Particle& p) const;
    const Material& DrawMaterial() const;

    // Advances the effect by deltaTime seconds (scaled by simulationSpeed). The render system calls it once
    // per frame for every system that is active and enabled.
    void Simulate(float deltaTime);

private:
    void EmitOne();
    void EmitBetween(float from, float to);
    void EnsureSeeded();
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    // Run-time state; a copy (Instantiate) starts fresh, as a new effect.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        std::vector<Particle> particles;
        std::vector<int> burstFired;  // bursts fired in this cycle, per burst
        Rng rng;
        bool seeded = false;
        bool playing = false;
        bool emitting = false;
        float time = 0.0f;
        float delayLeft = 0.0f;
        float emitCarry = 0.0f;
    };
    Runtime rt_;
};

}  // namespace engine
