#pragma once
// A bow or crossbow: each shot launches a physical projectile (a ShaftedProjectile on a template
// object; any Projectile, such as an explosive charge, will do) SpawnDelay seconds after the trigger,
// spread around the view centre and flying at LaunchSpeed. Right after the launch a shafted projectile
// looks for a surface straight ahead of the camera, so a wall in front of the player is hit at once
// instead of being flown through.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "framework/equipment/ProjectileBasedWeapon.h"

namespace engine {
class GameObject;
}

namespace Vardex {

class LauncherWeapon : public ProjectileBasedWeapon {
public:
    struct LauncherSettings {
        float ProjectileSpread = 1.5f;  // degrees
        SpreadFactors Factors{0.8f, 0.95f, 0.95f, 0.95f, 0.95f};
    };
    struct ProjectileSettings {
        engine::Ref<engine::GameObject>
            Projectile;  // a template with a Projectile (usually a ShaftedProjectile)
        float LaunchSpeed = 15.0f;
        engine::Vector3 AngularVelocity;  // kept with the settings; the launch does not spin
        engine::Vector3 SpawnOffset;      // camera space
        float SpawnDelay = 0.3f;
    };

    LauncherSettings m_Launcher;
    ProjectileSettings m_Projectile;

    void Shoot(engine::Camera* camera) override;

private:
    engine::Routine LaunchAfterDelay(engine::Camera* camera);
};

}  // namespace Vardex
