#pragma once
// A thrown or launched charge (grenade, rocket, pipe bomb): once launched it detonates m_DetonationDelay
// seconds later, or that long after its first contact when m_DetonateOnImpact is set. The detonation hides
// m_ObjectToDisable at once, then sets off its Explosion and its LingeringFire, each detached into the
// world where the charge was, and removes the charge. The detached explosion and fire remove themselves
// once their effects have played out.
//
//   grenade->Launch(player);   // launchers and throwers call it; a second launch is ignored
//
// Launchers and throwers find it as any Projectile and hand the charge over through Launch; damage reaches
// its victims through the explosion and the fire (IDamageable and HealthEventData), never through the charge
// itself.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "framework/core/LivingEntity.h"
#include "framework/core/SceneEvent.h"
#include "framework/equipment/Projectile.h"
#include "framework/world/Explosion.h"
#include "framework/world/LingeringFire.h"

namespace Vardex {

class Explosive : public engine::Behaviour, public Projectile {
public:
    bool m_DetonateOnImpact = false;
    float m_DetonationDelay = 1.5f;  // seconds, 0 to 15
    // Hidden when the detonation starts (the visible body).
    engine::Ref<engine::GameObject> m_ObjectToDisable;
    engine::Ref<Explosion> m_Explosion;
    engine::Ref<LingeringFire> m_LingeringFire;
    SceneEvent<> m_OnExplosiveLaunched;

    void Launch(LivingEntity* launcher) override;

    bool IsDetonating() const noexcept { return m_IsDetonating; }
    LivingEntity* Detonator() const { return m_Detonator.Get(); }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void StartDetonation(LivingEntity* launcher);
    void SetOff(LivingEntity* launcher);

    engine::Ref<LivingEntity> m_Detonator;
    bool m_IsDetonating = false;
};

}  // namespace Vardex
