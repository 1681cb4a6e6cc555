#include "apps/vardex-sandbox/SandboxItems.h"

#include <memory>
#include <string>

#include "apps/vardex-sandbox/SandboxEffects.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentPhysics.h"
#include "framework/equipment/FPItemDatabase.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/ShaftedProjectile.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/world/Explosive.h"

namespace Sandbox {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Held models sit in camera space: right of and below the view centre, half a metre ahead.
const Vector3 kHoldPoint{0.2f, -0.2f, 0.45f};
const Color kGunMetal{0.16f, 0.16f, 0.18f, 1.0f};
const Color kWood{0.42f, 0.27f, 0.15f, 1.0f};

void AddSound(Vardex::SoundPlayer& player, const char* name) {
    if (auto clip = engine::SoundBank::Main().Get(name)) player.m_Clips.Add(clip);
}

void AddDelayedSound(std::vector<Vardex::DelayedSound>& sounds, const char* name, float delay) {
    Vardex::DelayedSound sound;
    sound.DelayRange = {delay, delay};
    AddSound(sound.Sound, name);
    sounds.push_back(sound);
}

// Sway and kick so a held item moves with the view like a real one.
void AddMotion(GameObject& root, float weight) {
    auto* motion = root.AddComponent<Vardex::EquipmentPhysics>();
    motion->Sway.LookPositionSway = Vector3{0.4f, 0.4f, 0.0f} * weight;
    motion->Sway.LookRotationSway = Vector3{1.0f, 1.0f, 1.0f} * weight;
    motion->FallImpact.RotationForce = {{-4.0f, 0.0f, 0.0f}, 1};
    motion->Sway.JumpForce = {{2.0f, 0.0f, 0.0f}, 1};
}

struct GunSpec {
    const char* ammo;
    int magazine;
    int reserve;
    Vardex::FireMode modes;
    int roundsPerMinute;
    float damage;
    int rays;
    const char* sound;
};

void SetUpFirearm(Vardex::ProjectileBasedWeapon& weapon, const GunSpec& spec) {
    weapon.m_GeneralSettings.EnableAiming = true;
    weapon.m_GeneralSettings.UseWhileAirborne = true;
    weapon.m_BaseAnimation.EquipTime = 0.4f;
    weapon.m_BaseAnimation.UnequipTime = 0.3f;
    weapon.m_Ammo.NeedAmmoToUse = true;
    weapon.m_Ammo.Settings = {spec.ammo, spec.magazine, spec.reserve};
    weapon.fireMode.Modes = spec.modes;
    weapon.fireMode.RoundsPerMinute = spec.roundsPerMinute;
    weapon.fireMode.FireDuration = 60.0f / static_cast<float>(spec.roundsPerMinute);
    weapon.m_ReloadSettings.ReloadDuration = 1.2f;
    AddSound(weapon.m_GunAudio.FireSounds, spec.sound);
    AddSound(weapon.m_GunAudio.EmptyGunSounds, "empty_click");
    AddDelayedSound(weapon.m_GunAudio.ReloadSounds, "reload_1", 0.2f);
    AddDelayedSound(weapon.m_GunAudio.ReloadSounds, "reload_2", 0.9f);
}

Vardex::Gun& Hitscan(GameObject& root, const GunSpec& spec) {
    auto* gun = root.AddComponent<Vardex::Gun>();
    SetUpFirearm(*gun, spec);
    gun->m_Shooting.RayCount = spec.rays;
    gun->m_Shooting.RayImpact.m_MaxDamage = spec.damage;
    gun->m_Shooting.RayImpact.m_MaxImpulse = 4.0f * spec.damage / static_cast<float>(spec.rays);
    gun->m_Shooting.MaxDistance = 120.0f;
    AddMotion(root, 1.0f);
    return *gun;
}

// The crossbow's bolt: it flies on its body, sticks where it lands and can then be picked up again.
GameObject* BuildBolt(engine::Scene& scene, SandboxLook& look) {
    return scene.AddPrefab("Bolt", [&look](GameObject& root) {
        look.Shape("Shaft", &root.GetTransform(), Vector3::zero, {0.02f, 0.02f, 0.5f}, kWood);
        look.Shape("Head", &root.GetTransform(), {0.0f, 0.0f, 0.26f}, {0.04f, 0.04f, 0.06f}, kGunMetal);
        root.AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.06f, 0.06f, 0.5f});
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(0.1f);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        auto* pickup = root.AddComponent<Vardex::ItemPickup>();
        pickup->m_Item = "Crossbow Bolts";
        pickup->m_ItemCount = 1;
        pickup->m_TargetContainers = Vardex::ItemContainerFlags::AmmoPouch;
        pickup->m_InteractionText = "Pick up {0}";
        auto* bolt = root.AddComponent<Vardex::ShaftedProjectile>();
        bolt->m_AllowSticking = true;
        bolt->m_MaxDamage = 70.0f;
        bolt->m_MaxDamageSpeed = 40.0f;
        bolt->m_MaxDistance = 1.0f;
        bolt->m_Pickup = pickup;
    });
}

// Until the launcher hands its charge over itself, the charge arms itself as it leaves the barrel.
class ArmOnLaunch : public engine::Behaviour {
public:
    void Start() override {
        if (auto* charge = GetComponent<Vardex::Explosive>()) charge->Launch(nullptr);
    }
};

// A 40 mm grenade: it goes off where it first touches something.
GameObject* BuildLauncherGrenade(engine::Scene& scene, SandboxLook& look) {
    return scene.AddPrefab("40mm Grenade", [&look](GameObject& root) {
        GameObject* shell = look.Shape("Shell", &root.GetTransform(), Vector3::zero, {0.07f, 0.07f, 0.1f},
                                       {0.3f, 0.35f, 0.2f, 1});
        root.AddComponent<engine::SphereCollider>(0.05f);
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(0.25f);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        auto* charge = root.AddComponent<Vardex::Explosive>();
        charge->m_DetonateOnImpact = true;
        charge->m_DetonationDelay = 0.0f;
        charge->m_ObjectToDisable = shell;
        BlastSettings blast;
        blast.radius = 5.0f;
        blast.damage = 80.0f;
        blast.fire = false;
        AddBlast(root, *charge, blast);
        root.AddComponent<ArmOnLaunch>();
    });
}

Vardex::LauncherWeapon& Launcher(GameObject& root, const GunSpec& spec, GameObject* projectile, float speed,
                                 float delay) {
    auto* launcher = root.AddComponent<Vardex::LauncherWeapon>();
    SetUpFirearm(*launcher, spec);
    launcher->m_Projectile.Projectile = projectile;
    launcher->m_Projectile.LaunchSpeed = speed;
    launcher->m_Projectile.SpawnDelay = delay;
    launcher->m_Projectile.SpawnOffset = {0.1f, -0.1f, 0.6f};
    launcher->m_Launcher.ProjectileSpread = 0.3f;
    AddMotion(root, 1.2f);
    return *launcher;
}

using Builder = std::function<void(GameObject& root)>;

}  // namespace

void InstallFirstPersonItems(engine::Scene& scene, SandboxLook& look) {
    auto database = std::make_shared<Vardex::FPItemDatabase>();
    auto add = [&](const std::string& name, const Builder& build) {
        GameObject* root = scene.AddPrefab("FP " + name, [&](GameObject& r) {
            GameObject* model = GameObject::Create("Model", &r.GetTransform());
            model->GetTransform().SetLocalPosition(kHoldPoint);
            build(r);
        });
        database->m_FPItems.push_back(
            {name, Vardex::FPItem::InstantiateMethod::ReplaceCurrentItem, root, {}});
    };
    auto model = [](GameObject& root) { return root.GetTransform().Find("Model"); };

    add("Pistol", [&](GameObject& root) {
        look.Shape("Slide", model(root), {0.0f, 0.03f, 0.0f}, {0.04f, 0.04f, 0.2f}, kGunMetal);
        look.Shape("Grip", model(root), {0.0f, -0.04f, -0.06f}, {0.035f, 0.1f, 0.04f}, {0.1f, 0.1f, 0.1f, 1});
        Hitscan(root, {"9mm Rounds", 12, 120, Vardex::FireMode::SemiAuto, 420, 25.0f, 1, "gun_pistol"});
    });
    add("Assault Rifle", [&](GameObject& root) {
        look.Shape("Body", model(root), {0.0f, 0.0f, 0.05f}, {0.05f, 0.08f, 0.55f}, {0.23f, 0.25f, 0.18f, 1});
        look.Shape("Magazine", model(root), {0.0f, -0.09f, 0.08f}, {0.035f, 0.12f, 0.05f}, kGunMetal);
        look.Shape("Stock", model(root), {0.0f, -0.02f, -0.25f}, {0.045f, 0.08f, 0.15f}, kGunMetal);
        auto modes = static_cast<Vardex::FireMode>(static_cast<int>(Vardex::FireMode::SemiAuto) |
                                                   static_cast<int>(Vardex::FireMode::Burst) |
                                                   static_cast<int>(Vardex::FireMode::FullAuto));
        Hitscan(root, {"5.56 Rounds", 30, 180, modes, 600, 18.0f, 1, "gun_rifle"});
    });
    add("Shotgun", [&](GameObject& root) {
        look.Shape("Barrel", model(root), {0.0f, 0.02f, 0.1f}, {0.04f, 0.04f, 0.6f}, kGunMetal);
        look.Shape("Pump", model(root), {0.0f, -0.02f, 0.15f}, {0.05f, 0.04f, 0.16f}, kWood);
        look.Shape("Stock", model(root), {0.0f, -0.03f, -0.22f}, {0.045f, 0.09f, 0.2f}, kWood);
        Vardex::Gun& gun = Hitscan(
            root, {"12 Gauge Shells", 8, 40, Vardex::FireMode::SemiAuto, 80, 12.0f, 8, "gun_shotgun"});
        gun.m_Shooting.SpreadOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 4.0f);
        gun.m_ReloadSettings.ReloadType = Vardex::ReloadSettings::Type::Progressive;
        gun.m_ReloadSettings.ReloadStartDuration = 0.3f;
        gun.m_ReloadSettings.ReloadDuration = 0.45f;
        gun.m_ReloadSettings.ReloadEndDuration = 0.35f;
        gun.m_GunAudio.ReloadSounds.clear();
        AddDelayedSound(gun.m_GunAudio.ReloadSounds, "reload_3", 0.2f);
    });
    GameObject* bolt = BuildBolt(scene, look);
    add("Crossbow", [&](GameObject& root) {
        look.Shape("Stock", model(root), {0.0f, 0.0f, 0.0f}, {0.05f, 0.06f, 0.45f}, kWood);
        look.Shape("Limbs", model(root), {0.0f, 0.02f, 0.2f}, {0.5f, 0.025f, 0.04f}, kGunMetal);
        Launcher(root, {"Crossbow Bolts", 1, 20, Vardex::FireMode::SemiAuto, 60, 0.0f, 1, "gun_sniper"}, bolt,
                 40.0f, 0.05f);
    });
    GameObject* grenade = BuildLauncherGrenade(scene, look);
    add("Grenade Launcher", [&](GameObject& root) {
        look.Shape("Tube", model(root), {0.0f, 0.01f, 0.08f}, {0.08f, 0.08f, 0.4f}, {0.25f, 0.28f, 0.2f, 1});
        look.Shape("Grip", model(root), {0.0f, -0.06f, -0.05f}, {0.04f, 0.1f, 0.05f}, kGunMetal);
        Launcher(root, {"40mm Grenades", 1, 12, Vardex::FireMode::SemiAuto, 60, 0.0f, 1, "gun_shotgun"},
                 grenade, 22.0f, 0.1f)
            .m_ReloadSettings.ReloadDuration = 1.5f;
    });
    // Bare hands: what is held when nothing is.
    GameObject* hands = scene.AddPrefab("FP Hands", [](GameObject& root) {
        root.AddComponent<Vardex::EquipmentItem>()->m_BaseAnimation.EquipTime = 0.2f;
        AddMotion(root, 0.5f);
    });
    database->m_FPUnarmed = {"", Vardex::FPItem::InstantiateMethod::ReplaceCurrentItem, hands, {}};
    database->RebuildMap();
    Vardex::FPItemDatabase::SetDefault(database);
}

}  // namespace Sandbox
