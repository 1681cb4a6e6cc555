/*
 * Adds a delayed projectile launch to the base weapon's shot. Shoot lets the base class spend the
 * round and play the effects at once, then starts a routine that aims, spawns and launches the
 * projectile after SpawnDelay, using the camera and player state of that later moment.
 */
#include "framework/equipment/LauncherWeapon.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/ShaftedProjectile.h"

namespace Vardex {

void LauncherWeapon::Shoot(engine::Camera* camera) {
    // Tested before the base call, which may spend the last round; that round must still launch
    // its projectile.
    if (MagazineEmpty()) return;
    ProjectileBasedWeapon::Shoot(camera);
    StartRoutine([this, camera]() { return LaunchAfterDelay(camera); }, "Launch");
}

engine::Routine LauncherWeapon::LaunchAfterDelay(engine::Camera* camera) {
    co_await engine::Seconds{m_Projectile.SpawnDelay};
    engine::GameObject* projectileTemplate = m_Projectile.Projectile.Get();
    if (!projectileTemplate) {
        engine::Debug::LogError("No Projectile prefab assigned in the inspector! Please assign one.");
        co_return;
    }
    if (!camera) co_return;
    // With the default factors, aiming while walking gives 1.5 * 0.95 * 0.8 = 1.14 degrees.
    const float spread = m_Launcher.ProjectileSpread * StateSpreadFactor(m_Launcher.Factors);
    const engine::Vector3 direction = SpreadRay(*camera, spread).direction;
    engine::Transform& view = camera->GetTransform();
    const engine::Vector3 position =
        GetTransform().Position() + view.TransformDirection(m_Projectile.SpawnOffset);
    engine::GameObject* instance =
        engine::Instantiate(projectileTemplate, position, engine::Quaternion::LookRotation(direction));
    // The instance already faces the spread direction, so its forward axis is the flight
    // direction.
    if (auto* body = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr)
        body->SetVelocity(instance->GetTransform().Forward() * m_Projectile.LaunchSpeed);
    if (auto* projectile = instance ? instance->GetComponent<Projectile>() : nullptr)
        projectile->Launch(Player());
    if (auto* shaft = instance ? instance->GetComponent<ShaftedProjectile>() : nullptr)
        shaft->CheckForSurfaces(view.Position(), view.Forward());
    WeaponShoot.Send(engine::RaycastHit{});
}

}  // namespace Vardex
