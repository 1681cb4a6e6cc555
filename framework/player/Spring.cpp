/*
 * Turns forces into a damped motion and writes the result to a transform. Forces go into the
 * velocity, UpdatePosition adds the velocity to the raw value, and FrameStep copies or eases that
 * raw value into the written one. Spread forces wait in a queue that PhysicsStep empties one slot
 * at a time, so the owner has to call PhysicsStep in each physics step and FrameStep in each
 * frame.
 */
#include "framework/player/Spring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Vardex {

using engine::Vector3;

namespace {
// A value that is not a finite number would stay in the spring for good: it becomes 0.
Vector3 FiniteOrZero(Vector3 v) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i])) v[i] = 0.0f;
    return v;
}
// Forces this small are no force at all.
constexpr float kNegligibleForceSqr = 1e-10f;
}  // namespace

Spring::Spring(Type type, engine::Transform* transform, const Vector3& restVector)
    : m_Type(type),
      m_Transform(transform),
      m_RestPosition(restVector),
      m_DistributedForce(kMaxDistribution) {}

// Moves the value by the whole current velocity, not just by the new force, so two calls differ
// from one call with the sum. From rest, 1 and then 1 gives value 3; a single 2 gives value 2.
void Spring::AddForce(const Vector3& forceVector) {
    m_Velocity += forceVector;
    UpdatePosition();
}

void Spring::AddForce(const Vector3& forceVector, int distribution) {
    if (distribution <= 1)
        AddForce(forceVector);
    else
        AddDistributedForce(forceVector, distribution);
}

void Spring::AddDistributedForce(const Vector3& force, int distribution) {
    const int n = std::clamp(distribution, 1, kMaxDistribution);
    const Vector3 part = force / static_cast<float>(n);
    AddForce(part);
    // A force of 8 over 4 steps applies 2 now and adds 2 to slots 0 to 2. Adding rather than
    // assigning lets overlapping forces share slots, and the max below keeps a longer queue alive.
    for (int i = 0; i < n - 1; ++i) m_DistributedForce[i] += part;
    m_QueuedSteps = std::max(m_QueuedSteps, n - 1);
}

void Spring::Adjust(const Vector3& stiffness, const Vector3& damping) {
    m_Stiffness = stiffness;
    m_Damping = damping;
}

void Spring::Reset() {
    m_Position = Vector3::zero;
    m_Velocity = Vector3::zero;
    std::fill(m_DistributedForce.begin(), m_DistributedForce.end(), Vector3::zero);
    m_QueuedSteps = 0;
}

void Spring::PhysicsStep() {
    if (m_QueuedSteps > 0) {
        if (m_DistributedForce[0].SqrMagnitude() >= kNegligibleForceSqr) AddForce(m_DistributedForce[0]);
        // Moves the waiting forces one slot forward, then clears the slot left free, so a later +=
        // starts from zero there.
        std::copy(m_DistributedForce.begin() + 1, m_DistributedForce.begin() + m_QueuedSteps,
                  m_DistributedForce.begin());
        m_DistributedForce[--m_QueuedSteps] = Vector3::zero;
    }
    // The pull comes before the damping, so it is damped too. With the default data, value 1 and
    // rest 0, the velocity becomes -0.1, then -0.075, and the value 0.925.
    m_Velocity += Vector3::Scale(m_RestPosition - m_Position, m_Stiffness);
    m_Velocity = Vector3::Scale(m_Velocity, Vector3::one - m_Damping);
    UpdatePosition();
}

void Spring::UpdatePosition() {
    // The velocity is cleaned first so that a bad component cannot wipe out the position with it.
    m_Velocity = FiniteOrZero(m_Velocity);
    m_Position = FiniteOrZero((m_Position + m_Velocity) * m_Scale);
}

void Spring::FrameStep() {
    if (m_LerpSpeed > 0.0f) {
        // The clamp keeps a long frame from overshooting the raw value.
        const float t = engine::Mathf::Clamp01(engine::Time::DeltaTime() * m_LerpSpeed);
        m_LerpedPosition = m_LerpedPosition + (m_Position - m_LerpedPosition) * t;
    } else {
        m_LerpedPosition = m_Position;
    }
    engine::Transform* target = m_Transform.Get();
    if (!target) return;
    switch (m_Type) {
        case Type::OverrideLocalPosition:
            target->SetLocalPosition(m_LerpedPosition);
            break;
        case Type::AddToLocalPosition:
            target->SetLocalPosition(target->LocalPosition() + m_LerpedPosition);
            break;
        case Type::OverrideLocalRotation:
            target->SetLocalEulerAngles(m_LerpedPosition);
            break;
        case Type::AddToLocalRotation:
            target->SetLocalEulerAngles(target->LocalEulerAngles() + m_LerpedPosition);
            break;
        case Type::DontUpdate:
            break;
    }
}

}  // namespace Vardex
