#pragma once
// GenericVitals for creatures that feel it: a hurt reaction on the animator ("Get Hit Amount", "Get Hit")
// and a scream at most every m_TimeBetweenScreams seconds when health drops, and fall damage from hard
// landings: a landing at m_MaxFallSpeed costs 100 health before resistance, one below m_MinFallSpeed
// nothing.

#include "engine/animation/Animator.h"
#include "framework/core/GenericVitals.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class EntityVitals : public GenericVitals {
public:
    float m_MinFallSpeed = 4.0f;
    float m_MaxFallSpeed = 15.0f;
    SoundPlayer m_HurtAudio;
    float m_TimeBetweenScreams = 1.0f;
    SoundPlayer m_FallDamageAudio;
    engine::Ref<engine::Animator> m_Animator;
    // The drop of health that plays the strongest hurt reaction.
    float m_GetHitMax = 30.0f;

    void Awake() override;

protected:
    void OnChanged_Health(float health);
    void On_FallImpact(float impactSpeed);

    // Game time after which the next scream may play (run time).
    float m_NextTimeCanScream = 0.0f;
};

}  // namespace Vardex
