/*
 * Runs a particle effect on the CPU. Play() resets the clock, delay and burst counters; each
 * Simulate() then ages and moves the living particles, walks the elapsed time through one or more
 * cycles, and lets EmitBetween() turn each stretch into EmitOne() calls. Playing and emitting are
 * separate states: a non-looping system stops emitting at the end of its cycle but plays on until
 * its last particle dies, and only then runs its stop action.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// A cycle of zero length would never use up any of the step's time.
constexpr float kMinDuration = 0.001f;
// With an interval of 0 and no cycle limit, the burst loop in EmitBetween() would never end.
constexpr float kMinBurstInterval = 0.001f;
constexpr int kMaxCyclesPerStep = 1000;  // a tiny duration cannot stall a long frame
// Limits only the memory reserved up front; the list can still grow to maxParticles.
constexpr int kMaxReserve = 4096;
}  // namespace

void ParticleSystem::Awake() {
    RenderSystem::Get().AddParticleSystem(this);
}

// Leaves child systems alone, since each has its own OnEnable and its own playOnAwake.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>())
        if (ps != this) f(*ps);
}

// Seeds once, so Emit() also works before the first Play(). With an automatic seed, later plays
// carry on the same random sequence.
void ParticleSystem::EnsureSeeded() {
    if (rt_.seeded) return;
    rt_.rng.Seed(useAutoRandomSeed ? Random::Generator().NextUInt() : randomSeed);
    rt_.seeded = true;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        Runtime& rt = ps.rt_;
        if (rt.playing) return;
        if (!ps.useAutoRandomSeed) rt.seeded = false;  // a fixed seed repeats the effect exactly
        ps.EnsureSeeded();
        rt.playing = true;
        rt.emitting = true;
        rt.time = 0.0f;
        rt.delayLeft = std::max(0.0f, ps.startDelay);
        rt.emitCarry = 0.0f;
        rt.burstFired.assign(ps.bursts.size(), 0);
        rt.particles.reserve(static_cast<size_t>(std::clamp(ps.maxParticles, 0, kMaxReserve)));
    });
}

// Without clearing, living particles remain and still age in Simulate(). Since playing is reset
// here, the stop action does not run afterwards.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.rt_.playing = false;
        ps.rt_.emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.rt_.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.rt_.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    EnsureSeeded();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the particle before drawing any random numbers.
    if (static_cast<int>(rt_.particles.size()) >= maxParticles) return;
    Rng& rng = rt_.rng;
    Vector3 pos = Vector3::zero, dir = Vector3::forward;
    if (shapeEnabled) {
        switch (shape.shapeType) {
            case ParticleShapeType::None:
                break;
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                Vector3 u = shape.emitFromShell ? rng.OnUnitSphere() : rng.InsideUnitSphere();
                if (shape.shapeType == ParticleShapeType::Hemisphere) u.z = std::abs(u.z);
                pos = u * shape.radius;
                // The direction runs from the centre through the point; a point almost at the
                // centre has none, so a random one is used.
                dir = u.SqrMagnitude() > 1e-10f ? u.Normalized() : rng.OnUnitSphere();
                break;
            }
            case ParticleShapeType::Cone: {
                // A point on the base disc; the direction leans outwards with the distance from the axis.
                const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
                // The square root spreads points evenly over the disc's area: a value of 0.25
                // gives 0.5, as half the radius encloses a quarter of the area.
                const float r01 = std::sqrt(rng.Value());
                pos = Vector3(std::cos(a), std::sin(a), 0.0f) * (r01 * shape.radius);
                // At 25 degrees, a point on the rim leans 25 and one halfway out 12.5. With almost
                // no radius, a fresh random value sets the lean instead.
                const float lean = (shape.radius > 1e-5f ? r01 : rng.Value()) * shape.angle * Mathf::Deg2Rad;
                dir = {std::sin(lean) * std::cos(a), std::sin(lean) * std::sin(a), std::cos(lean)};
                break;
            }
            case ParticleShapeType::Box:
                pos = {(rng.Value() - 0.5f) * shape.boxScale.x, (rng.Value() - 0.5f) * shape.boxScale.y,
                       (rng.Value() - 0.5f) * shape.boxScale.z};
                break;
        }
        if (shape.randomDirectionAmount > 0.0f) {
            const Vector3 mixed = Vector3::Lerp(dir, rng.OnUnitSphere(), shape.randomDirectionAmount);
            // Opposite directions can cancel out in the blend; the shape's direction is kept then.
            dir = mixed.SqrMagnitude() > 1e-10f ? mixed.Normalized() : dir;
        }
    }
    Particle p;
    const float speed = startSpeed.Pick(rng) * startSpeedMultiplier;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The lower limit keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(startLifetime.Pick(rng), 1e-4f);
    p.startSize = startSize.Pick(rng);
    p.rotation = startRotation.Pick(rng);
    p.startColor = startColor.Pick(rng);
    rt_.particles.push_back(p);
}

void ParticleSystem::EmitBetween(float from, float to) {
    if (!emissionEnabled) return;
    // The fraction left over is carried to the next step, so low rates work at any frame rate: 10
    // per second over 0.25 s gives 2.5, which emits 2 and carries 0.5; the next such step emits 3.
    rt_.emitCarry += std::max(0.0f, rateOverTime) * (to - from);
    const int n = static_cast<int>(std::floor(rt_.emitCarry));
    rt_.emitCarry -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne();

    // Bursts may be added or removed during play; new entries start with none fired.
    if (rt_.burstFired.size() != bursts.size()) rt_.burstFired.resize(bursts.size(), 0);
    for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        const float interval = std::max(burst.repeatInterval, kMinBurstInterval);
        // Due shots are found by count, not by `from`, so overdue ones are caught up: with time
        // 0.5, interval 0.2 and three cycles, a step from 0 to 0.75 fires two.
        int& fired = rt_.burstFired[b];
        // A cycle count of 0 or less repeats the burst for the whole cycle.
        while ((burst.cycleCount <= 0 || fired < burst.cycleCount) && burst.time + fired * interval <= to) {
            const int lo = std::min(burst.minCount, burst.maxCount),
                      hi = std::max(burst.minCount, burst.maxCount);
            const int count = rt_.rng.Range(lo, hi + 1);
            for (int i = 0; i < count; ++i) EmitOne();
            ++fired;
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    const float dt = deltaTime * simulationSpeed;
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;

    // Living particles age and move first, so the ones born in this step start at age 0.
    Vector3 gravity{0.0f, kGravity * gravityModifier, 0.0f};
    // Local particles move in the object's space, so gravity is turned into that space to keep
    // pulling along world y.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = GetTransform().InverseTransformDirection(gravity);
    auto& ps = rt_.particles;
    for (size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but changes the order. The index
            // stays put so that the moved particle is updated too.
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (rt_.playing && rt_.emitting) {
        float left = dt;
        // The delay uses up its share first: with 0.3 s of delay left, a 0.5 s step emits for 0.2
        // s.
        const float used = std::min(left, rt_.delayLeft);
        rt_.delayLeft -= used;
        left -= used;
        const float cycle = std::max(duration, kMinDuration);
        for (int guard = 0; left > 0.0f && rt_.emitting && guard < kMaxCyclesPerStep; ++guard) {
            // Steps are cut at the cycle's end so that bursts restart on time: at 0.75 of a 1 s
            // loop, a 0.5 s step becomes 0.25 to finish the cycle and 0.25 in the next.
            const float step = std::min(left, cycle - rt_.time);
            EmitBetween(rt_.time, rt_.time + step);
            rt_.time += step;
            left -= step;
            if (rt_.time >= cycle) {
                if (looping) {
                    rt_.time = 0.0f;
                    std::fill(rt_.burstFired.begin(), rt_.burstFired.end(), 0);
                } else {
                    rt_.time = cycle;
                    rt_.emitting = false;
                }
            }
        }
    }

    if (rt_.playing && !rt_.emitting && ps.empty()) {
        // Reset before the action, so the action runs once per play.
        rt_.playing = false;
        if (stopAction == ParticleStopAction::Disable) {
            GetGameObject().SetActive(false);
        } else if (stopAction == ParticleStopAction::Destroy) {
            Destroy(&GetGameObject());
        }
    }
}

// Living particles are removed once age reaches lifetime, so the gradient is read from 0 up to
// just under 1.
Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetimeEnabled) return p.startColor;
    return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // A curve without keys leaves the start size unchanged.
    if (!sizeOverLifetimeEnabled || sizeOverLifetime.Length() == 0) return p.startSize;
    return p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSimulationSpace::World) return p.position;
    return GetTransform().TransformPoint(p.position);
}

const Material& ParticleSystem::DrawMaterial() const {
    return material ? *material : *Material::DefaultParticle();
}

}  // namespace engine
