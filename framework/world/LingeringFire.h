#pragma once
// A fire left on the ground: it burns the living entities standing in its trigger for m_LingeringTime
// seconds, then dies down over m_StopDuration (damage and sound falling linearly to nothing) and does no
// more harm. StartFire lights it and drops it onto the ground below.
//
// Damage is dealt from the physics step, once per step for every collider that stays inside: an entity
// is listed once per collider it has in the fire, so a body with two colliders inside burns twice as fast
// per step and takes each step's damage once for every listing. That is how the fire is tuned.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/LightEffect.h"
#include "framework/core/LivingEntity.h"

namespace Vardex {

class LingeringFire : public engine::Behaviour {
public:
    // How far below the fire the ground is looked for.
    static constexpr float kGroundRayLength = 10.0f;

    engine::Ref<LightEffect> m_LightEffect;
    float m_DamagePerSecond = 20.0f;  // 0 to 1000
    float m_LingeringTime = 5.0f;     // seconds, 0 to 10
    float m_StopDuration = 1.0f;      // seconds
    int m_LayerMask = engine::Physics::DefaultRaycastLayers;
    bool m_CanDamage = true;
    std::vector<engine::Ref<LivingEntity>> m_AffectedEntities;
    float m_DamageMultiplier = 1.0f;

    void StartFire();
    // Moves the fire onto the ground straight below it, if there is ground within reach.
    void PositionFire();
    // Burns every listed entity that still exists by one physics step's damage.
    void Fire();

    // Seconds from StartFire until the fire is harmless and its last particles are gone.
    float BurnOutTime() const;

    engine::ParticleSystem* FireParticles() const { return m_FireParticles.Get(); }
    engine::AudioSource* Audio() const { return m_AudioS.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Routine Linger();

    engine::Ref<engine::ParticleSystem> m_FireParticles;
    engine::Ref<engine::AudioSource> m_AudioS;
};

}  // namespace Vardex
