#pragma once
// What a shot looks like, on the weapon's object next to its ProjectileBasedWeapon: a tracer for every
// ray, and per shot a muzzle flash, a flash of the rig's muzzle light and an ejected casing; a reload
// drops a magazine. Everything comes from pools made before the first frame (sized from the magazine and
// found again by the template's id when the same weapon is wielded again), so firing allocates nothing
// once the pools are warm. The several rays of one shot share one flash, light and casing: after a
// flash nothing but tracers shows for 0.05 s.
//
// A ray that hit nothing sends its tracer along the view; a hit's tracer flies from the camera toward
// the hit point.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/core/FPEquipmentComponent.h"

namespace engine {
struct RaycastHit;
}

namespace Vardex {

class ProjectileBasedWeapon;

class GunVisualEffects : public FPEquipmentComponent {
public:
    // Seconds after a flash during which the same shot's further rays show only their tracers.
    static constexpr float kFlashGate = 0.05f;

    struct VisualEffectsSettings {
        engine::Ref<engine::GameObject> MuzzleFlash;
        engine::Vector3 MuzzleFlashOffset;                   // muzzle space
        engine::Vector2 MuzzleFlashRandomScale{1.0f, 1.0f};  // smallest and largest uniform scale
        engine::Vector3 MuzzleFlashRandomRot;                // degrees, ± per axis
        engine::Ref<engine::GameObject> Tracer;
        engine::Vector3 TracerOffset;  // muzzle space
        engine::Vector3 LightOffset;   // added to the light's resting position
    };
    struct CasingEjectionSettings {
        engine::Ref<engine::GameObject> Casing;  // with a rigid body
        float SpawnDelay = 0.0f;
        float CasingScale = 1.0f;
        float Spin = 0.0f;  // largest angular speed per axis
        engine::Vector3 SpawnOffset;
        engine::Vector3 SpawnVelocity;  // weapon space
    };
    struct MagazineEjectionSettings {
        engine::Ref<engine::GameObject> Magazine;  // with a rigid body
        float SpawnDelay = 0.0f;
        engine::Vector3 MagazineOffset;
        engine::Vector3 MagazineAngularVelocity;  // a torque in the magazine's own space
    };

    VisualEffectsSettings m_ParticleEffects;
    CasingEjectionSettings m_CasingEjection;
    MagazineEjectionSettings m_MagazineEjection;

    // The pool id of a template: its instance id as decimal text.
    static std::string PoolId(const engine::GameObject* objectTemplate);

    void Initialize(engine::Behaviour& equipmentHandler) override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnShot(const engine::RaycastHit& hit);
    void OnReloadStart();
    engine::Routine EjectCasing();
    engine::Routine EjectMagazine();

    engine::Ref<ProjectileBasedWeapon> m_Weapon;
    engine::Ref<engine::Behaviour> m_EquipHandler;
    engine::Ref<engine::Behaviour> m_ListenedPlayer;
    float m_NextTimeCanSpawnVfx = 0.0f;
};

}  // namespace Vardex
