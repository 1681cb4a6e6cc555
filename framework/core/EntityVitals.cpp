/*
 * Turns drops of health into a hurt animation and a scream, and hard landings into damage. The two
 * listeners form a chain: a landing tries ChangeHealth, and the drop in Health that results sets
 * off the hurt reaction.
 */
#include "framework/core/EntityVitals.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Vardex {

void EntityVitals::Awake() {
    InstallHealthTryer();
    if (LivingEntity* entity = Entity()) {
        entity->FallImpact.AddListener({this, &EntityVitals::On_FallImpact});
        entity->Health.AddChangeListener({this, &EntityVitals::OnChanged_Health});
    }
}

void EntityVitals::OnChanged_Health(float health) {
    LivingEntity* entity = Entity();
    if (!entity) return;
    const float delta = health - entity->Health.GetPreviousValue();
    // Written as a negation so that a NaN delta returns here too, along with healing and unchanged
    // health.
    if (!(delta < 0.0f)) return;
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetFloat("Get Hit Amount", std::fabs(delta / m_GetHitMax));
        animator->SetTrigger("Get Hit");
    }
    const float now = engine::Time::GameTime();
    if (now > m_NextTimeCanScream) {
        m_HurtAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.Get(), 1.0f);
        m_NextTimeCanScream = now + m_TimeBetweenScreams;
    }
}

void EntityVitals::On_FallImpact(float impactSpeed) {
    if (impactSpeed < m_MinFallSpeed) return;
    if (LivingEntity* entity = Entity())
        entity->ChangeHealth.Try(HealthEventData(-100.0f * impactSpeed / m_MaxFallSpeed));
    m_FallDamageAudio.Play(ItemSelection::Method::Random, m_AudioSource.Get(), 1.0f);
}

}  // namespace Vardex
