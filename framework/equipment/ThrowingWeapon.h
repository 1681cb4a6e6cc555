#pragma once
// A grenade, a throwing knife: the use button throws it long, the aim button short (at once, no aiming).
// The throw hides the held model ModelDisableDelay seconds in, releases the projectile (any Projectile:
// a ShaftedProjectile, an Explosive) at SpawnDelay, both stretched by 1 / AnimThrowSpeed, then removes
// the item from the inventory and leaves the hands empty. A thrown item refuses further use until one
// is wielded again. An AnimThrowSpeed of 0 or less counts as 1.
//
//   grenade->m_ThrowingWeaponSettings.Projectile = grenadeTemplate;   // with an Explosive
//   grenade->m_ShortThrowSettings.ThrowVelocity = 6.0f;

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/player/DelayedCameraForce.h"

namespace Vardex {

class ThrowingWeaponGeneralModule {
public:
    // A template with a Projectile component.
    engine::Ref<engine::GameObject> Projectile;
    // Spawned from a pool with each throw (a pin, a spoon).
    engine::Ref<engine::GameObject> ObjectToSpawn;
    engine::Vector3 ObjectToSpawnOffset;  // camera space
};

class ThrowingSettings {
public:
    float ThrowVelocity = 15.0f;
    float AngularSpeed = 0.0f;
    engine::Vector3 SpawnOffset;  // camera space
    float AnimThrowSpeed = 1.0f;
    float ModelDisableDelay = 0.9f;
    float SpawnDelay = 1.0f;
    std::vector<DelayedCameraForce> CameraForces;
    std::vector<DelayedSound> ThrowAudio;

    // 1 / AnimThrowSpeed, and 1 for a speed of 0 or less.
    float TimeFactor() const { return AnimThrowSpeed > 0.0f ? 1.0f / AnimThrowSpeed : 1.0f; }
};

class ThrowingWeapon : public EquipmentItem {
public:
    ThrowingWeaponGeneralModule m_ThrowingWeaponSettings;
    ThrowingSettings m_LongThrowSettings;
    ThrowingSettings m_ShortThrowSettings;

    bool IsThrown() const noexcept { return m_IsThrown; }

    void Awake() override;
    void Start() override;
    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool TryUseOnce(engine::Camera* camera) override;
    void OnAimStart() override;

private:
    void StartThrow(const ThrowingSettings& settings, const char* speedParameter, const char* trigger,
                    engine::Camera* camera);
    engine::Routine Throw(const ThrowingSettings& settings, engine::Camera* camera);

    bool m_IsThrown = false;
};

}  // namespace Vardex
