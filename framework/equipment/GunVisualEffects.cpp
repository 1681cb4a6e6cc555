/*
 * Turns a weapon's shot and reload events into pooled effects. Start subscribes to the weapon and
 * the player and creates the pools; OnDestroy removes the same listeners. OnShot runs once per
 * ray: the tracer comes first, then a time gate lets one ray through to the flash, light and
 * casing. Casings and magazines are spawned by delayed routines, which look up their spawn points
 * again after the wait. The spawn points and the light belong to the handler's settings, not to
 * this component.
 */
#include "framework/equipment/GunVisualEffects.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/LightEffect.h"
#include "framework/core/Player.h"
#include "framework/core/PoolableObject.h"
#include "framework/core/PoolingManager.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/ProjectileBasedWeapon.h"
#include "framework/player/FirstPersonCamera.h"

namespace Vardex {

namespace {
// Pool sizes per round of the magazine, and the magazines' own.
constexpr int kMinPerRound = 2;
constexpr int kMaxPerRound = 4;
constexpr int kMagazinePoolMin = 3;
constexpr int kMagazinePoolMax = 10;
// Seconds a spawned effect lives before its pool takes it back.
constexpr float kFlashLife = 1.0f;
constexpr float kTracerLife = 3.0f;
constexpr float kMagazineLife = 10.0f;
constexpr float kCasingLife = 5.0f;
// A casing may spin much faster than the physics' default limit.
constexpr float kCasingMaxSpin = 10000.0f;

// Does nothing for an unset template or without a pooling manager, so each effect is optional.
void MakePool(const engine::Ref<engine::GameObject>& objectTemplate, int minSize, int maxSize, float life) {
    PoolingManager* pools = PoolingManager::Instance();
    if (const engine::GameObject* source = objectTemplate.Get(); source && pools)
        pools->CreatePool(source, minSize, maxSize, true, GunVisualEffects::PoolId(source), life);
}

// Returns null when the manager or template is absent, and callers also check the result before
// using it. With a parent, the object is attached to it and follows it.
PoolableObject* FromPool(const engine::Ref<engine::GameObject>& objectTemplate,
                         const engine::Vector3& position, const engine::Quaternion& rotation,
                         engine::Transform* parent = nullptr) {
    PoolingManager* pools = PoolingManager::Instance();
    const engine::GameObject* source = objectTemplate.Get();
    if (!pools || !source) return nullptr;
    return parent ? pools->GetObject(GunVisualEffects::PoolId(source), position, rotation, parent)
                  : pools->GetObject(GunVisualEffects::PoolId(source), position, rotation);
}
}  // namespace

std::string GunVisualEffects::PoolId(const engine::GameObject* objectTemplate) {
    return std::to_string(objectTemplate->GetInstanceID());
}

void GunVisualEffects::Initialize(engine::Behaviour& equipmentHandler) {
    FPEquipmentComponent::Initialize(equipmentHandler);
    m_EquipHandler = &equipmentHandler;
    const auto& settings = EHandler()->m_EquipmentSettings;
    // The position is computed from the stored resting position instead of the current one, so
    // repeated calls do not add up offsets.
    if (auto* light = settings.LightEffect.Get())
        light->GetTransform().SetLocalPosition(settings.OriginalLightPosition +
                                               m_ParticleEffects.LightOffset);
}

void GunVisualEffects::Start() {
    m_Weapon = GetComponentInParent<ProjectileBasedWeapon>(true);
    if (ProjectileBasedWeapon* weapon = m_Weapon.Get())
        weapon->WeaponShoot.AddListener({this, &GunVisualEffects::OnShot});
    if (Vardex::Player* player = Player()) {
        player->Reload.AddStartListener({this, &GunVisualEffects::OnReloadStart});
        // Remembered so that OnDestroy unsubscribes from the player that was subscribed to,
        // whatever Player() returns by then.
        m_ListenedPlayer = player;
    }
    // Without a weapon the pools are sized for one round. A magazine of 30 gives pools of 60 to
    // 120 flashes, tracers and casings; the magazine pool does not depend on it.
    const int rounds = m_Weapon ? m_Weapon->TryGetMagazineSize() : 1;
    MakePool(m_ParticleEffects.MuzzleFlash, kMinPerRound * rounds, kMaxPerRound * rounds, kFlashLife);
    MakePool(m_ParticleEffects.Tracer, kMinPerRound * rounds, kMaxPerRound * rounds, kTracerLife);
    MakePool(m_MagazineEjection.Magazine, kMagazinePoolMin, kMagazinePoolMax, kMagazineLife);
    MakePool(m_CasingEjection.Casing, kMinPerRound * rounds, kMaxPerRound * rounds, kCasingLife);
}

void GunVisualEffects::OnDestroy() {
    if (ProjectileBasedWeapon* weapon = m_Weapon.Get())
        weapon->WeaponShoot.RemoveListener({this, &GunVisualEffects::OnShot});
    if (auto* player = static_cast<Vardex::Player*>(m_ListenedPlayer.Get()))
        player->Reload.RemoveStartListener({this, &GunVisualEffects::OnReloadStart});
}

void GunVisualEffects::OnShot(const engine::RaycastHit& hit) {
    EquipmentHandler* handler = EHandler();
    // A weapon hidden in the hierarchy shows nothing, not even tracers.
    if (!handler || !GetGameObject().ActiveInHierarchy()) return;
    engine::Transform* muzzle = handler->m_EquipmentSettings.Muzzle.Get();
    using engine::Quaternion;
    using engine::Random;

    if (muzzle && m_ParticleEffects.Tracer) {
        Vardex::Player* player = Player();
        // Without a player camera the muzzle itself serves as the view.
        const engine::Transform& view =
            player && player->Camera() ? player->Camera()->GetTransform() : *muzzle;
        // The tracer starts at the muzzle but takes the direction from the view to the hit, so its
        // path runs parallel to the line of sight. The collider tells a hit from a miss, since a
        // miss has no usable point.
        const engine::Vector3 direction = hit.collider ? hit.point - view.Position() : view.Forward();
        FromPool(m_ParticleEffects.Tracer, muzzle->TransformPoint(m_ParticleEffects.TracerOffset),
                 Quaternion::LookRotation(direction));
    }
    const float now = engine::Time::GameTime();
    // Must stay below the tracer code, which runs for every ray. When eight rays are fired at
    // 10.0, the first moves the gate to 10.05 and the other seven stop here. Separate shots less
    // than 0.05 s apart are merged in the same way.
    if (now < m_NextTimeCanSpawnVfx) return;
    if (muzzle && m_ParticleEffects.MuzzleFlash) {
        const engine::Vector3& rot = m_ParticleEffects.MuzzleFlashRandomRot;
        const engine::Vector2& scale = m_ParticleEffects.MuzzleFlashRandomScale;
        if (PoolableObject* flash =
                FromPool(m_ParticleEffects.MuzzleFlash, muzzle->Position(), muzzle->Rotation(), muzzle)) {
            // The flash is a child of the muzzle, so these values are local to it. Offset,
            // rotation and scale are all set on each spawn, because a reused object may still
            // carry those of its last use.
            engine::Transform& t = flash->GetTransform();
            t.SetLocalPosition(m_ParticleEffects.MuzzleFlashOffset);
            t.SetLocalRotation(Quaternion::Euler(Random::Range(-rot.x, rot.x), Random::Range(-rot.y, rot.y),
                                                 Random::Range(-rot.z, rot.z)));
            const float size = Random::Range(scale.x, scale.y);
            t.SetLocalScale({size, size, size});
        }
    }
    // Set even when there is no flash template, because the gate also limits the light and the
    // casing.
    m_NextTimeCanSpawnVfx = now + kFlashGate;
    if (auto* light = handler->m_EquipmentSettings.LightEffect.Get(); light && muzzle) light->Play(false);
    if (m_CasingEjection.Casing && handler->m_EquipmentSettings.CasingEjection)
        StartRoutine([this]() { return EjectCasing(); }, "Casing");
}

engine::Routine GunVisualEffects::EjectCasing() {
    co_await engine::Seconds{m_CasingEjection.SpawnDelay};
    EquipmentHandler* handler = EHandler();
    engine::Transform* point = handler ? handler->m_EquipmentSettings.CasingEjection.Get() : nullptr;
    // The handler or its ejection point may have gone during the delay, so both are fetched only
    // now.
    if (!point) co_return;
    using engine::Random;
    const CasingEjectionSettings& s = m_CasingEjection;
    // Tilts each casing by up to 30 degrees per axis, so that they do not all leave at the same
    // angle.
    const engine::Quaternion tilt = engine::Quaternion::Euler(static_cast<float>(Random::Range(-30, 30)),
                                                              static_cast<float>(Random::Range(-30, 30)),
                                                              static_cast<float>(Random::Range(-30, 30)));
    PoolableObject* casing =
        FromPool(s.Casing, point->TransformPoint(s.SpawnOffset), point->Rotation() * tilt);
    if (!casing) co_return;
    casing->GetTransform().SetLocalScale({s.CasingScale, s.CasingScale, s.CasingScale});
    auto* body = casing->GetComponent<engine::Rigidbody>();
    if (!body) co_return;
    // Raised before the spin is set below, so that the default limit does not cut it down.
    body->SetMaxAngularVelocity(kCasingMaxSpin);
    // Varies each component on its own: a sideways speed of 2 becomes 1.5 to 2.3, while the upward
    // one stays within a tenth of its setting.
    const engine::Vector3 kick{s.SpawnVelocity.x * Random::Range(0.75f, 1.15f),
                               s.SpawnVelocity.y * Random::Range(0.9f, 1.1f),
                               s.SpawnVelocity.z * Random::Range(0.85f, 1.15f)};
    const Vardex::Player* player = Player();
    // The kick is turned from this object's axes into world space. The player's velocity is added
    // so that casings keep pace with a moving shooter instead of falling behind.
    body->SetVelocity(GetTransform().TransformDirection(kick) +
                      (player ? player->Velocity.Get() : engine::Vector3::zero));
    body->SetAngularVelocity(
        {Random::Range(-s.Spin, s.Spin), Random::Range(-s.Spin, s.Spin), Random::Range(-s.Spin, s.Spin)});
}

void GunVisualEffects::OnReloadStart() {
    EquipmentHandler* handler = EHandler();
    // The conditions are tested before the delay starts, so hiding the weapon later does not by
    // itself stop the drop here.
    if (m_MagazineEjection.Magazine && handler && handler->m_EquipmentSettings.MagazineEjection &&
        GetGameObject().ActiveInHierarchy())
        StartRoutine([this]() { return EjectMagazine(); }, "Magazine");
}

engine::Routine GunVisualEffects::EjectMagazine() {
    co_await engine::Seconds{m_MagazineEjection.SpawnDelay};
    EquipmentHandler* handler = EHandler();
    engine::Transform* point = handler ? handler->m_EquipmentSettings.MagazineEjection.Get() : nullptr;
    if (!point) co_return;
    // Spawned with no rotation, whatever way the weapon points. A magazine without a rigid body
    // still appears but gets no torque.
    PoolableObject* magazine =
        FromPool(m_MagazineEjection.Magazine, point->TransformPoint(m_MagazineEjection.MagazineOffset),
                 engine::Quaternion::identity);
    if (auto* body = magazine ? magazine->GetComponent<engine::Rigidbody>() : nullptr)
        body->AddRelativeTorque(m_MagazineEjection.MagazineAngularVelocity);
}

}  // namespace Vardex
