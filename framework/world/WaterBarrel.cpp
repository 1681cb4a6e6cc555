/*
 * Turns hits into leaks and drains the barrel through them. TakeDamage adds a jet to m_WaterLeaks,
 * and Update uses the length of that list as the loss rate, then derives jet speed and body mass
 * from the share of water left. Both depend on Fill having recorded the starting water and mass.
 */
#include "framework/world/WaterBarrel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vardex {

void WaterBarrel::Start() {
    Fill();
}

// Once, before its first frame or at a hit that comes earlier.
void WaterBarrel::Fill() {
    if (m_Filled) return;
    m_Filled = true;
    m_CurrentWaterQuantity = std::max(m_WaterQuantity, 0.0f);
    // The full mass has to be read before Update first lightens the body, because later masses are
    // interpolated from it.
    if (auto* body = m_Rigidbody.Get()) m_InitialMass = body->Mass();
}

void WaterBarrel::TakeDamage(const HealthEventData& damage) {
    // A hit may come before Start. Without this the quantity would still be 0 and the hit would be
    // ignored.
    Fill();
    if (!(m_CurrentWaterQuantity > 0.0f) || damage.HitPoint.SqrMagnitude() < kMissingSqrLength ||
        damage.HitDirection.SqrMagnitude() < kMissingSqrLength)
        return;
    // Without a surface normal the jet points back along the path of the hit.
    const engine::Vector3 facing =
        damage.HitNormal.SqrMagnitude() < kMissingSqrLength ? -damage.HitDirection : damage.HitNormal;
    engine::ParticleSystem* fx = m_WaterFX.Get();
    if (!fx) return;
    engine::GameObject* leak = engine::Instantiate(&fx->GetGameObject(), damage.HitPoint,
                                                   engine::Quaternion::LookRotation(facing), &GetTransform());
    if (!leak) return;
    m_WaterLeaks.emplace_back(leak->GetComponent<engine::ParticleSystem>());
    // Only the first leak starts the sound, so later hits don't restart it.
    if (m_WaterLeaks.size() == 1)
        if (auto* audio = m_AudioSource.Get()) audio->Play();
}

void WaterBarrel::Update() {
    if (!(m_CurrentWaterQuantity > 0.0f) || m_WaterLeaks.empty()) return;
    // The last frame empties the barrel exactly: no less than no water, no lighter than the empty barrel.
    m_CurrentWaterQuantity = std::max(
        m_CurrentWaterQuantity - engine::Time::DeltaTime() * static_cast<float>(m_WaterLeaks.size()), 0.0f);
    const float share = m_CurrentWaterQuantity / m_WaterQuantity;  // m_WaterQuantity > 0 while water is left
    // The upper bound is kept at 0 or more because std::clamp needs its low bound not to exceed
    // the high one. With 8 of 10 units left, a default speed of 2 gives 1.6.
    const float speed = std::clamp(m_DefaultStartSpeed * share, 0.0f, std::max(m_DefaultStartSpeed, 0.0f));
    for (const auto& listed : m_WaterLeaks) {
        engine::ParticleSystem* leak = listed.Get();
        if (!leak) continue;
        leak->startSpeedMultiplier = speed;
        if (speed <= 0.0f) leak->Stop();
    }
    if (speed <= 0.0f)
        if (auto* audio = m_AudioSource.Get()) audio->Stop();
    if (auto* body = m_Rigidbody.Get())
        body->SetMass(m_MassWithoutWater + share * (m_InitialMass - m_MassWithoutWater));
}

}  // namespace Vardex
