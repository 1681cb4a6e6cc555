/*
 * Runs a ground fire from ignition to its harmless end. StartFire caches the effect components,
 * moves the fire to the ground and starts Linger, which waits, fades and finally clears
 * m_CanDamage. Meanwhile the trigger callbacks keep m_AffectedEntities up to date, and each stay
 * callback runs Fire over the whole list. The two sides meet in m_DamageMultiplier and
 * m_CanDamage, which Linger writes and Fire reads.
 */
#include "framework/world/LingeringFire.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace Vardex {

void LingeringFire::StartFire() {
    m_AudioS = GetComponent<engine::AudioSource>();
    m_FireParticles = GetComponent<engine::ParticleSystem>();
    if (auto* particles = m_FireParticles.Get()) {
        // The duration changes between Stop and Play, so the new run starts with m_LingeringTime
        // as its length.
        particles->Stop();
        particles->duration = m_LingeringTime;
        particles->Play();
    }
    if (auto* light = m_LightEffect.Get()) light->Play(true);
    PositionFire();
    StartRoutine(Linger());
}

void LingeringFire::PositionFire() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(GetTransform().Position(), engine::Vector3::down, hit, kGroundRayLength,
                                 m_LayerMask))
        GetTransform().SetPosition(hit.point);
}

engine::Routine LingeringFire::Linger() {
    co_await engine::Seconds{m_LingeringTime};
    if (auto* particles = m_FireParticles.Get()) particles->Stop();
    if (auto* light = m_LightEffect.Get()) light->Stop(true);
    const float end = engine::Time::GameTime() + m_StopDuration;
    // Both fall to 0 and no further: a negative multiplier would heal.
    auto lower = [this](float amount) {
        m_DamageMultiplier = std::max(m_DamageMultiplier - amount, 0.0f);
        if (auto* audio = m_AudioS.Get()) audio->SetVolume(audio->Volume() - amount);
    };
    // With no fade time the whole multiplier goes at once. The loop below is then skipped, so
    // nothing is divided by zero.
    if (!(m_StopDuration > 0.0f)) lower(m_DamageMultiplier);
    while (engine::Time::GameTime() < end) {
        co_await engine::EndOfFrame{};
        // Each frame removes its share of the fade: 0.02 s of a 2 s fade takes 0.01 off both
        // multiplier and volume.
        lower(engine::Time::DeltaTime() / m_StopDuration);
    }
    m_CanDamage = false;
}

float LingeringFire::BurnOutTime() const {
    float particleLife = 0.0f;
    if (const auto* particles = GetComponent<engine::ParticleSystem>())
        particleLife = particles->startLifetime.max;
    return m_LingeringTime + std::max(m_StopDuration, 0.0f) + particleLife;
}

void LingeringFire::Fire() {
    if (!m_CanDamage) return;
    // The minus sign turns damage into a health change: 20 per second at full multiplier over a
    // 0.02 s step gives -0.4.
    const float delta = m_DamageMultiplier * -m_DamagePerSecond * engine::Time::DeltaTime();
    for (const auto& listed : m_AffectedEntities)
        if (LivingEntity* entity = listed.Get()) entity->ChangeHealth.Try(HealthEventData(delta));
}

void LingeringFire::OnTriggerEnter(engine::Collider& other) {
    auto* entity = other.GetComponent<LivingEntity>();
    if (!entity) return;
    // A destroyed collider leaves without an exit call: forget the entities that are gone.
    std::erase_if(m_AffectedEntities, [](const engine::Ref<LivingEntity>& listed) { return !listed.Get(); });
    m_AffectedEntities.emplace_back(entity);
}

void LingeringFire::OnTriggerExit(engine::Collider& other) {
    auto* entity = other.GetComponent<LivingEntity>();
    if (!entity) return;
    const auto found =
        std::find(m_AffectedEntities.begin(), m_AffectedEntities.end(), engine::Ref<LivingEntity>(entity));
    // Removes one listing only, so an entity with a second collider still inside stays listed and
    // keeps burning.
    if (found != m_AffectedEntities.end()) m_AffectedEntities.erase(found);
}

void LingeringFire::OnTriggerStay(engine::Collider& /*other*/) {
    Fire();
}

}  // namespace Vardex
