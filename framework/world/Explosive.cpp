/*
 * Carries a charge from launch to removal. Launch either starts the countdown or, in impact mode,
 * stores the launcher until OnCollisionEnter starts it; SetOff then frees the explosion and the
 * fire, schedules their removal and destroys the charge.
 */
#include "framework/world/Explosive.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Vardex {
namespace {

// Seconds until every particle effect on and below the object has played out.
float EffectsTime(const engine::GameObject& object) {
    // The longest system counts, not the sum: a delay of 0.5, a duration of 2 and a lifetime of up
    // to 1.5 give 4 seconds. With no systems the result is 0.
    float longest = 0.0f;
    for (const auto* particles : object.GetComponentsInChildren<engine::ParticleSystem>(true))
        longest =
            std::max(longest, particles->startDelay + particles->duration + particles->startLifetime.max);
    return longest;
}

// Out from under the charge, where it is in the world, and awake.
engine::GameObject& Detach(engine::Component& part) {
    // Detaching keeps the part alive when the charge is destroyed at the end of SetOff.
    part.GetTransform().SetParent(nullptr, true);
    part.GetGameObject().SetActive(true);
    return part.GetGameObject();
}

}  // namespace

void Explosive::Launch(LivingEntity* launcher) {
    if (m_IsDetonating) return;
    m_IsDetonating = true;
    m_OnExplosiveLaunched.Invoke();
    if (!m_DetonateOnImpact)
        StartDetonation(launcher);
    else
        m_Detonator = launcher;
}

void Explosive::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (m_DetonateOnImpact && m_IsDetonating) StartDetonation(m_Detonator.Get());
}

void Explosive::StartDetonation(LivingEntity* launcher) {
    // Clearing the flag stops further contacts from starting a second countdown.
    m_DetonateOnImpact = false;
    if (auto* hidden = m_ObjectToDisable.Get()) hidden->SetActive(false);
    // Held as a Ref because the launcher may be gone before the delay ends.
    StartRoutine([this, who = engine::Ref<LivingEntity>(launcher)]() -> engine::Routine {
        co_await engine::Seconds{m_DetonationDelay};
        SetOff(who.Get());
    });
}

void Explosive::SetOff(LivingEntity* launcher) {
    if (auto* explosion = m_Explosion.Get()) {
        engine::GameObject& blast = Detach(*explosion);
        explosion->Explode(launcher);
        engine::Destroy(&blast, EffectsTime(blast));
    }
    if (auto* fire = m_LingeringFire.Get()) {
        engine::GameObject& flames = Detach(*fire);
        fire->GetTransform().SetRotation(engine::Quaternion::identity);  // burns upright
        fire->StartFire();
        engine::Destroy(&flames, fire->BurnOutTime());
    }
    engine::Destroy(&GetGameObject());
}

}  // namespace Vardex
