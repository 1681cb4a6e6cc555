/*
 * Runs a throw from the button press to the removal of the item. Both buttons end in StartThrow,
 * which differs only by settings and animator names, and which starts the Throw routine that does
 * the timed work. m_IsThrown is set there and cleared by Wield, so one wield allows one throw. The
 * pool for the extra spawned object is made in Awake and drawn from during the throw.
 */
#include "framework/equipment/ThrowingWeapon.h"

#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/core/Player.h"
#include "framework/core/PoolingManager.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentManager.h"
#include "framework/equipment/Projectile.h"

namespace Vardex {

namespace {
constexpr int kSpawnPoolMin = 3;
constexpr int kSpawnPoolMax = 6;
constexpr float kSpawnedLife = 10.0f;

// Creating the pool and taking from it both build the id here; the two must agree for the pool to
// be found.
std::string PoolId(const engine::GameObject& objectTemplate) {
    return std::to_string(objectTemplate.GetInstanceID());
}
}  // namespace

void ThrowingWeapon::Awake() {
    const engine::GameObject* spawned = m_ThrowingWeaponSettings.ObjectToSpawn.Get();
    if (PoolingManager* pools = PoolingManager::Instance(); pools && spawned)
        pools->CreatePool(spawned, kSpawnPoolMin, kSpawnPoolMax, true, PoolId(*spawned), kSpawnedLife);
}

void ThrowingWeapon::Start() {
    SetEnableAiming(true);
}

void ThrowingWeapon::Wield(const std::shared_ptr<SaveableItem>& item) {
    EquipmentItem::Wield(item);
    // The same component can be wielded again, so the flag from its last throw has to be cleared.
    m_IsThrown = false;
}

bool ThrowingWeapon::TryUseOnce(engine::Camera* camera) {
    if (m_IsThrown) return false;
    StartThrow(m_LongThrowSettings, "Long Throw Speed", "Long Throw", camera);
    // Reports success as soon as the throw starts; the projectile appears only after the delays in
    // Throw.
    return true;
}

// No camera is passed in here, so the world camera is taken from the equipment manager and may be
// null.
void ThrowingWeapon::OnAimStart() {
    if (m_IsThrown) return;
    EquipmentHandler* handler = Handler();
    EquipmentManager* manager = handler ? handler->EquipmentManager() : nullptr;
    StartThrow(m_ShortThrowSettings, "Short Throw Speed", "Short Throw",
               manager ? manager->WorldCamera() : nullptr);
}

void ThrowingWeapon::StartThrow(const ThrowingSettings& settings, const char* speedParameter,
                                const char* trigger, engine::Camera* camera) {
    EquipmentHandler* handler = Handler();
    if (auto* animator = handler ? handler->Animator() : nullptr) {
        animator->SetFloat(speedParameter, settings.AnimThrowSpeed);
        animator->SetTrigger(trigger);
    }
    if (handler) handler->PlaySounds(settings.ThrowAudio);
    // The settings are captured by reference and read after the waits, so they must outlive the
    // routine. Both callers pass member fields; a temporary would dangle.
    StartRoutine([this, &settings, camera]() { return Throw(settings, camera); }, "Throw");
}

engine::Routine ThrowingWeapon::Throw(const ThrowingSettings& settings, engine::Camera* camera) {
    const float f = settings.TimeFactor();
    // Set ahead of the first wait, so presses during the delays are refused.
    m_IsThrown = true;
    EquipmentHandler* handler = Handler();
    if (handler) handler->PlayCameraForces(settings.CameraForces);
    co_await engine::Seconds{settings.ModelDisableDelay * f};
    if (engine::Transform* model = handler ? handler->ItemModelTransform() : nullptr)
        model->GetGameObject().SetActive(false);
    // Waits only for the rest of SpawnDelay. With the default delays and an AnimThrowSpeed of 2,
    // the factor is 0.5: the model goes at 0.45 s and the release follows 0.05 s later, at 0.5 s.
    co_await engine::Seconds{(settings.SpawnDelay - settings.ModelDisableDelay) * f};

    Vardex::Player* player = Player();
    // Without a camera there is no view to aim by, so both spawns are skipped.
    if (camera) {
        const engine::Transform& view = camera->GetTransform();
        const engine::Vector3 origin = GetTransform().Position();
        if (const engine::GameObject* source = m_ThrowingWeaponSettings.Projectile.Get()) {
            engine::GameObject* thrown = engine::Instantiate(
                source, origin + view.TransformDirection(settings.SpawnOffset), view.Rotation());
            if (auto* body = thrown ? thrown->GetComponent<engine::Rigidbody>() : nullptr) {
                // The object was created with the view's rotation, so its forward is the direction
                // of the view.
                body->SetVelocity(thrown->GetTransform().Forward() * settings.ThrowVelocity);
                // The random unit vector picks the spin axis, and AngularSpeed alone sets how fast
                // it spins.
                body->SetAngularVelocity(engine::Random::OnUnitSphere() * settings.AngularSpeed);
            }
            if (auto* projectile = thrown ? thrown->GetComponent<Projectile>() : nullptr)
                projectile->Launch(player);
        }
        const engine::GameObject* spawned = m_ThrowingWeaponSettings.ObjectToSpawn.Get();
        if (PoolingManager* pools = PoolingManager::Instance(); pools && spawned)
            pools->GetObject(PoolId(*spawned),
                             origin + view.TransformDirection(m_ThrowingWeaponSettings.ObjectToSpawnOffset),
                             view.Rotation());
    }
    // Comes last, because the spawning above still reads this object's position and settings.
    if (player) player->DestroyEquippedItem.Try(0.0f);
}

}  // namespace Vardex
