#pragma once
// An arrow or bolt: while in flight it looks ahead with a short ray every physics step; at the first
// surface it damages by its speed (full damage at m_MaxDamageSpeed, none at rest), pushes the body it
// hit, ends up m_PenetrationOffset past the hit point and, when sticking is allowed and it has a pickup,
// stays in the hit object and can be picked up again. A second launch is refused.
//
// A stuck projectile can wobble (the twang): for TwangSettings.Duration it shakes about a pivot at
// MovementPivot (its own space), by a range that dies away, around a fixed tilt drawn from
// m_RandomRotation. The projectile hangs from the pivot while it wobbles and is back in the hit object,
// at rest, afterwards.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "framework/core/Message.h"
#include "framework/core/SceneEvent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/core/SurfaceEffects.h"
#include "framework/equipment/Projectile.h"

namespace engine {
class Collider;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace Vardex {

class Hitbox;
class ItemPickup;

struct ImpactInfo {
    Vardex::Hitbox* Hitbox = nullptr;
};

class ShaftedProjectile : public engine::Behaviour, public Projectile {
public:
    struct TwangSettings {
        engine::Vector3 MovementPivot;  // in the projectile's own space
        float Duration = 1.0f;
        float Range = 18.0f;  // degrees at the start of the wobble
        SoundPlayer Audio;
    };

    Message<ImpactInfo> Impact;
    Message<> Launched;
    engine::LayerMask m_Mask{engine::Physics::DefaultRaycastLayers};
    float m_MaxDistance = 2.0f;
    engine::Ref<engine::TrailRenderer> m_Trail;
    bool m_AllowSticking = false;
    float m_MaxDamageSpeed = 50.0f;
    float m_MaxDamage = 100.0f;
    // Damage factor over 1 − speed / m_MaxDamageSpeed.
    engine::AnimationCurve m_DamageCurve{{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}};
    float m_ImpactForce = 15.0f;
    float m_PenetrationOffset = 0.2f;
    // Degrees of the wobble's fixed tilt, drawn in ±x and ±y.
    engine::Vector2 m_RandomRotation;
    bool m_PlayTwangAnimation = false;
    SceneEvent<> m_OnImpact;
    TwangSettings m_TwangSettings;
    engine::Ref<engine::AudioSource> m_AudioSource;
    SurfaceEffects m_PenetrationEffect = SurfaceEffects::Stab;
    bool m_EnablePickupOnImpact = true;
    engine::Ref<ItemPickup> m_Pickup;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Launch(LivingEntity* launcher) override;
    void CheckForSurfaces(const engine::Vector3& position, const engine::Vector3& direction);

    bool IsLaunched() const { return m_Launched; }
    bool IsDone() const { return m_Done; }
    // The wobble's pivot while it exists.
    engine::Transform* Pivot() const { return m_Pivot.Get(); }

private:
    engine::Routine C_DoTwang();

    engine::Ref<LivingEntity> m_Launcher;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    bool m_Done = false;
    bool m_Launched = false;
    engine::Ref<engine::Transform> m_Pivot;
};

}  // namespace Vardex
