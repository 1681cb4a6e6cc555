#pragma once
// The framework's damped spring: one 3-component value pulled toward a rest value, stepped once per
// physics step and written to a transform once per frame. The first-person camera is the sum of eight of
// them; the equipment motion drives two more. Forces land at once or spread over up to 100 steps.
//
//   Spring spring(Spring::Type::AddToLocalRotation, &camera->GetTransform());
//   spring.Adjust(Spring::Data::Default());
//   spring.AddForce(SpringForce{{-2, 0, 0}, 4});   // owner: PhysicsStep() each step, FrameStep() each frame
//
// The value can never be lost to a bad number: a component that is not finite, in the position or in the
// velocity, becomes 0. The force queue is allocated once; stepping, forces and output allocate nothing.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/player/SpringForce.h"

namespace Vardex {

class Spring {
public:
    enum class Type {
        DontUpdate = 0,
        OverrideLocalPosition = 1,
        AddToLocalPosition = 2,
        OverrideLocalRotation = 3,
        AddToLocalRotation = 4
    };

    struct Data {
        engine::Vector3 Stiffness{0.1f, 0.1f, 0.1f};
        engine::Vector3 Damping{0.25f, 0.25f, 0.25f};

        static Data Default() { return {}; }
    };

    // The longest spread a force can have, in physics steps.
    static constexpr int kMaxDistribution = 100;

    // A spring that writes nothing (its owner builds the real one when it wakes).
    Spring() : Spring(Type::DontUpdate, nullptr) {}
    Spring(Type type, engine::Transform* transform,
           const engine::Vector3& restVector = engine::Vector3::zero);

    // The smoothed value, the one that is written to the target.
    const engine::Vector3& Position() const noexcept { return m_LerpedPosition; }
    // The raw spring value.
    const engine::Vector3& RawPosition() const noexcept { return m_Position; }
    const engine::Vector3& Velocity() const noexcept { return m_Velocity; }
    // Multiplies the value at every update.
    float Scale() const noexcept { return m_Scale; }
    void SetScale(float scale) noexcept { m_Scale = scale; }
    // Smoothing speed of the written value; 0 writes the raw value.
    float LerpSpeed() const noexcept { return m_LerpSpeed; }
    void SetLerpSpeed(float speed) noexcept { m_LerpSpeed = speed; }

    // At once: the force shows before the next step.
    void AddForce(const engine::Vector3& forceVector);
    // At once when the distribution is at most 1, else spread over that many steps.
    void AddForce(const engine::Vector3& forceVector, int distribution);
    void AddForce(const SpringForce& force) { AddForce(force.Force, force.Distribution); }
    // A share of 1/n now and one in each of the next n - 1 steps (n at most 100; below 2 counts as 1).
    void AddDistributedForce(const engine::Vector3& force, int distribution);

    void Adjust(const engine::Vector3& stiffness, const engine::Vector3& damping);
    void Adjust(const Data& data) { Adjust(data.Stiffness, data.Damping); }
    // Value, velocity and queued forces to zero; the smoothed value stays where it is.
    void Reset();

    // Once per physics step: the next queued force, then the pull toward rest and the damping.
    void PhysicsStep();
    // Once per frame: smooths the value and writes it to the target as the type says.
    void FrameStep();

private:
    void UpdatePosition();

    float m_Scale = 1.0f;
    float m_LerpSpeed = 0.0f;
    engine::Vector3 m_Stiffness;
    engine::Vector3 m_Damping;
    Type m_Type;
    engine::Ref<engine::Transform> m_Transform;
    engine::Vector3 m_Position;
    engine::Vector3 m_LerpedPosition;
    engine::Vector3 m_RestPosition;
    engine::Vector3 m_Velocity;
    // Forces for the coming steps, slot 0 = next step; only the first m_QueuedSteps slots are in use, so
    // a slot that cancels to zero never strands the ones behind it.
    std::vector<engine::Vector3> m_DistributedForce;
    int m_QueuedSteps = 0;
};

}  // namespace Vardex
