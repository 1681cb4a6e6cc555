/*
 * Turns small tables of numbers and boxes into held-item prefabs and enters each under its item
 * name. InstallFirstPersonItems drives the work: its local `add` makes a root with a Model child
 * at the hold point, runs a builder lambda on it and records the resulting prefab. The builders
 * share helpers for firearm settings, motion, recoil and effects, so a gun is mostly one GunDesign
 * row plus its shapes. Prefabs that weapons point to, such as the muzzle flash, the bolt and the
 * grenades, are built before the weapons that store their pointers. The name map is rebuilt after
 * the last entry, then the database becomes the default and the arm skins follow.
 */
#include "apps/vardex-sandbox/SandboxItems.h"

#include <memory>
#include <string>

#include "apps/vardex-sandbox/SandboxEffects.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentPhysics.h"
#include "framework/equipment/Flashlight.h"
#include "framework/equipment/HealingItem.h"
#include "framework/equipment/FPItemDatabase.h"
#include "framework/equipment/FirstPersonArms.h"
#include "framework/core/PoolableObject.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/GunVisualEffects.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/ShaftedProjectile.h"
#include "framework/equipment/ThrowingWeapon.h"
#include "framework/equipment/Unarmed.h"
#include "framework/equipment/WeaponRecoil.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/world/Explosive.h"

namespace Sandbox {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Held models sit in camera space: right of and below the view centre, half a metre ahead.
const Vector3 kHoldPoint{0.14f, -0.14f, 0.46f};
const Color kGunMetal{0.16f, 0.16f, 0.18f, 1.0f};
const Color kWood{0.42f, 0.27f, 0.15f, 1.0f};

// Appends the named clip if the sound bank has one. With an unknown name the clip list stays as it
// was, so a missing sound does not stop an item from being built.
void AddSound(Vardex::SoundPlayer& player, const char* name) {
    if (auto clip = engine::SoundBank::Main().Get(name)) player.m_Clips.Add(clip);
}

void AddDelayedSound(std::vector<Vardex::DelayedSound>& sounds, const char* name, float delay) {
    Vardex::DelayedSound sound;
    // Both ends of the range are equal, which makes the delay fixed instead of random. The entry
    // is pushed even if no clip was found for it.
    sound.DelayRange = {delay, delay};
    AddSound(sound.Sound, name);
    sounds.push_back(sound);
}

// Sway and kick so a held item moves with the view like a real one.
void AddMotion(GameObject& root, float weight) {
    auto* motion = root.AddComponent<Vardex::EquipmentPhysics>();
    // Only the sway scales with the weight: at 0.5 the position sway becomes {0.2, 0.2, 0}. The
    // fall and jump forces below are the same for light and heavy items.
    motion->Sway.LookPositionSway = Vector3{0.4f, 0.4f, 0.0f} * weight;
    motion->Sway.LookRotationSway = Vector3{1.0f, 1.0f, 1.0f} * weight;
    motion->FallImpact.RotationForce = {{-4.0f, 0.0f, 0.0f}, 1};
    motion->Sway.JumpForce = {{2.0f, 0.0f, 0.0f}, 1};
}

// One row of figures for a firearm, filled by position at the call sites. Neighbouring fields
// share types, so swapping two of them here still compiles and silently changes each gun; reorder
// the rows too. `damage` and `rays` are read by Hitscan alone: launcher rows pass 0 and 1 there
// because the projectile prefab carries the damage.
struct GunDesign {
    const char* ammo;
    int magazine;
    int reserve;
    Vardex::FireMode modes;
    int roundsPerMinute;
    float damage;
    int rays;
    const char* sound;
};

// Sets what ray guns and launchers have in common. Both Hitscan and Launcher call it first, so
// whatever a builder sets afterwards wins, as the shotgun does with its reload times.
void SetUpFirearm(Vardex::ProjectileBasedWeapon& weapon, const GunDesign& design) {
    weapon.m_GeneralSettings.EnableAiming = true;
    weapon.m_GeneralSettings.UseWhileAirborne = true;
    weapon.m_BaseAnimation.EquipTime = 0.4f;
    weapon.m_BaseAnimation.UnequipTime = 0.3f;
    weapon.m_Ammo.NeedAmmoToUse = true;
    // The ammo name is the same string as the pickup item, for example "9mm Rounds" on the weapon
    // table, so the two spellings have to stay equal.
    weapon.m_Ammo.Settings = {design.ammo, design.magazine, design.reserve};
    weapon.fireMode.Modes = design.modes;
    weapon.fireMode.RoundsPerMinute = design.roundsPerMinute;
    // Seconds per shot from rounds per minute: 600 gives 0.1, 80 gives 0.75. The rate has to be
    // above zero, since it is the divisor.
    weapon.fireMode.FireDuration = 60.0f / static_cast<float>(design.roundsPerMinute);
    weapon.m_ReloadSettings.ReloadDuration = 1.2f;
    AddSound(weapon.m_GunAudio.FireSounds, design.sound);
    AddSound(weapon.m_GunAudio.EmptyGunSounds, "empty_click");
    // Both sounds fall inside the 1.2 second reload set above. A weapon with a much shorter reload
    // has to replace them, as the shotgun does.
    AddDelayedSound(weapon.m_GunAudio.ReloadSounds, "reload_1", 0.2f);
    AddDelayedSound(weapon.m_GunAudio.ReloadSounds, "reload_2", 0.9f);
}

// What every firearm shows when it fires: a flash at the muzzle, a streak toward the hit, a spent case.
struct GunLooks {
    // These point at prefabs of the scene and do not own them. They are null until BuildGunLooks
    // fills them, and the guns then share the same three.
    GameObject* flash = nullptr;
    GameObject* tracer = nullptr;
    GameObject* casing = nullptr;
};

// A tracer streaks along its own forward and is taken back by its pool.
class TracerFlight : public engine::Behaviour {
public:
    // World units per second: at 60 frames per second the streak moves 3 units in a frame.
    float m_Speed = 180.0f;
    void Update() override {
        engine::Transform& t = GetTransform();
        // Scaling by the frame time keeps the speed equal at different frame rates. There is no
        // hit test here, because the streak is only a picture and the gun's own rays decide what
        // is hit.
        t.SetPosition(t.Position() + t.Forward() * (m_Speed * engine::Time::DeltaTime()));
    }
};

// An unlit material with its colour repeated as emission, so flashes and streaks look the same in
// shade and in sunlight. Each call makes a new material, so changing one leaves the others alone.
engine::MaterialPtr Glow(const Color& color) {
    auto material = std::make_shared<engine::Material>("Glow", color, engine::ShaderKind::Unlit);
    material->emissionColor = color;
    return material;
}

// Builds the effect prefabs once for all the guns. Each root carries a PoolableObject, because
// shots come quickly and the copies are meant to be reused instead of made anew.
GunLooks BuildGunLooks(engine::Scene& scene, SandboxLook& look) {
    GunLooks looks;
    looks.flash = scene.AddPrefab("Muzzle Flash", [&look](GameObject& root) {
        root.AddComponent<Vardex::PoolableObject>();
        for (int i = 0; i < 2; ++i) {
            // Two boxes at one spot form a rough cross: the first is 0.09 wide and 0.03 high, the
            // second 0.05 wide and 0.07 high, both 0.12 long.
            GameObject* petal = look.Shape("Petal", &root.GetTransform(), {0.0f, 0.0f, 0.05f},
                                           {0.09f - 0.04f * i, 0.03f + 0.04f * i, 0.12f}, Color::white);
            // Replaces the material that came with the shape, so the white passed above does not
            // show.
            petal->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Glow({1.0f, 0.8f, 0.35f, 1.0f}));
        }
    });
    looks.tracer = scene.AddPrefab("Tracer", [&look](GameObject& root) {
        root.AddComponent<Vardex::PoolableObject>();
        // The streak is 1.2 long and centred 0.6 ahead, which puts its tail at the prefab's origin
        // and the rest in front along the direction of flight.
        GameObject* streak = look.Shape("Streak", &root.GetTransform(), {0.0f, 0.0f, 0.6f},
                                        {0.012f, 0.012f, 1.2f}, Color::white);
        streak->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Glow({1.0f, 0.9f, 0.6f, 1.0f}));
        root.AddComponent<TracerFlight>();
    });
    looks.casing = scene.AddPrefab("Casing", [&look](GameObject& root) {
        root.AddComponent<Vardex::PoolableObject>();
        look.Shape("Brass", &root.GetTransform(), Vector3::zero, {0.012f, 0.012f, 0.03f},
                   {0.8f, 0.62f, 0.25f, 1});
        // The collider has the size of the drawn case, so together with the light body the ejected
        // brass can fall and come to rest on surfaces.
        root.AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.012f, 0.012f, 0.03f});
        root.AddComponent<engine::Rigidbody>()->SetMass(0.01f);
    });
    return looks;
}

// Points a gun's effects at the shared prefabs and creates none itself. Only the ray guns call it;
// the crossbow and the grenade launcher go without.
void AddLooks(GameObject& root, const GunLooks& looks, bool casings) {
    auto* effects = root.AddComponent<Vardex::GunVisualEffects>();
    effects->m_ParticleEffects.MuzzleFlash = looks.flash;
    // The random size, 0.8 to 1.2, and a random turn about z alone keep repeated flashes from
    // looking alike while they still face forward.
    effects->m_ParticleEffects.MuzzleFlashRandomScale = {0.8f, 1.2f};
    effects->m_ParticleEffects.MuzzleFlashRandomRot = {0.0f, 0.0f, 45.0f};
    effects->m_ParticleEffects.Tracer = looks.tracer;
    // Without casings the settings below keep their defaults and no casing prefab is assigned. The
    // shotgun is built this way.
    if (!casings) return;
    effects->m_CasingEjection.Casing = looks.casing;
    effects->m_CasingEjection.SpawnVelocity = {1.5f, 1.2f, 0.2f};
    effects->m_CasingEjection.Spin = 10.0f;
}

// The kick: the model jumps back, the view climbs along the pattern while the trigger is held.
void AddRecoil(GameObject& root, float strength, std::vector<engine::Vector2> pattern) {
    auto* recoil = root.AddComponent<Vardex::WeaponRecoil>();
    // `strength` scales the model's forces and the camera's force, but not the pattern. At 2.0 the
    // shotgun's camera force is -3 about x, at 0.7 the rifle's is -1.05. The pistol and the
    // shotgun pass an empty pattern, which leaves them with the force of each shot alone.
    recoil->m_WeaponModelRecoil.ShootForce.RotForce = Vector3{-6.0f, 1.0f, 0.0f} * strength;
    recoil->m_WeaponModelRecoil.ShootForce.PosForce = Vector3{0.0f, 0.0f, -0.03f} * strength;
    recoil->m_CameraRecoil.ShootForce.RotForce = Vector3{-1.5f, 0.0f, 0.0f} * strength;
    recoil->m_CameraRecoil.RecoilPattern = std::move(pattern);
    recoil->m_CameraRecoil.RecoilControlDelay = 0.3f;
    recoil->m_CameraRecoil.RecoilControlDuration = 0.6f;
}

// Makes a gun whose shots are rays and returns the component, so that a builder can adjust it
// after the shared values are in place.
Vardex::Gun& Hitscan(GameObject& root, const GunDesign& design) {
    auto* gun = root.AddComponent<Vardex::Gun>();
    SetUpFirearm(*gun, design);
    gun->m_Shooting.RayCount = design.rays;
    gun->m_Shooting.RayImpact.m_MaxDamage = design.damage;
    // The damage goes to the ray impact undivided, while the impulse is split over the rays. The
    // pistol gets 4 * 25 / 1 = 100, the shotgun 4 * 12 / 8 = 6 for each of its eight rays, or 48
    // together. `rays` must therefore be at least 1.
    gun->m_Shooting.RayImpact.m_MaxImpulse = 4.0f * design.damage / static_cast<float>(design.rays);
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
        // At a launch speed of 40 the bolt covers about 0.67 units in a sixtieth of a second, more
        // than its own length of 0.5. Continuous detection keeps it from skipping through thin
        // walls between two steps.
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        auto* pickup = root.AddComponent<Vardex::ItemPickup>();
        // The same name as the crossbow's ammo, so a bolt that is picked up counts as one round
        // the crossbow can fire again.
        pickup->m_Item = "Crossbow Bolts";
        pickup->m_ItemCount = 1;
        pickup->m_TargetContainers = Vardex::ItemContainerFlags::AmmoPouch;
        pickup->m_InteractionText = "Pick up {0}";
        auto* bolt = root.AddComponent<Vardex::ShaftedProjectile>();
        bolt->m_AllowSticking = true;
        bolt->m_MaxDamage = 70.0f;
        // Equal to the crossbow's launch speed, so a bolt that has not slowed down can do its full
        // 70 damage. Change the two values together.
        bolt->m_MaxDamageSpeed = 40.0f;
        bolt->m_MaxDistance = 1.0f;
        // The projectile refers to the pickup on its own root, which is why the pickup is added
        // first.
        bolt->m_Pickup = pickup;
    });
}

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
        // Only the drawn shell is named here, not the root: the charge sits on the root and would
        // be switched off along with it.
        charge->m_ObjectToDisable = shell;
        BlastSettings blast;
        blast.radius = 5.0f;
        blast.damage = 80.0f;
        // No fire for this one, in contrast to the hand grenade, which burns for three seconds.
        blast.fire = false;
        AddBlast(root, *charge, blast);
    });
}

// A hand grenade: it bounces and goes off a few seconds after the throw, and leaves fire behind.
GameObject* BuildFragGrenade(engine::Scene& scene, SandboxLook& look) {
    return scene.AddPrefab("Frag", [&look](GameObject& root) {
        look.Shape("Body", &root.GetTransform(), Vector3::zero, {0.07f, 0.09f, 0.07f},
                   {0.28f, 0.32f, 0.2f, 1});
        root.AddComponent<engine::SphereCollider>(0.045f);
        auto* rigidbody = root.AddComponent<engine::Rigidbody>();
        rigidbody->SetMass(0.4f);
        rigidbody->SetBounciness(0.3f);
        auto* charge = root.AddComponent<Vardex::Explosive>();
        charge->m_DetonationDelay = 2.5f;  // its body stays in view until it goes off
        BlastSettings blast;
        blast.radius = 6.0f;
        blast.damage = 100.0f;
        blast.fireSeconds = 3.0f;
        AddBlast(root, *charge, blast);
    });
}

// The counterpart of Hitscan for weapons that send out a body. `projectile` is a prefab that has
// to be built before the call, because only its pointer is stored. The component is returned for
// further changes.
Vardex::LauncherWeapon& Launcher(GameObject& root, const GunDesign& design, GameObject* projectile,
                                 float speed, float delay) {
    auto* launcher = root.AddComponent<Vardex::LauncherWeapon>();
    SetUpFirearm(*launcher, design);
    launcher->m_Projectile.Projectile = projectile;
    launcher->m_Projectile.LaunchSpeed = speed;
    launcher->m_Projectile.SpawnDelay = delay;
    // To the right, below and slightly further ahead than the hold point, so the projectile
    // appears at the front of the held model and not in the middle of the view.
    launcher->m_Projectile.SpawnOffset = {0.1f, -0.1f, 0.6f};
    launcher->m_Launcher.ProjectileSpread = 0.3f;
    AddMotion(root, 1.2f);
    return *launcher;
}

using Builder = std::function<void(GameObject& root)>;

// The arm skins: both sleeves of one colour each.
void InstallArms(engine::Scene& scene) {
    auto arms = std::make_shared<Vardex::FirstPersonArms>();
    const Color sleeves[] = {
        {0.2f, 0.24f, 0.2f, 1.0f}, {0.45f, 0.46f, 0.48f, 1.0f}, {0.55f, 0.14f, 0.12f, 1.0f}};
    // The lambda uses the local colours and `arms` by reference, so it has to run before this
    // function returns. The returned prefab is not kept, since `arms` already holds the renderers
    // it needs.
    scene.AddPrefab("Arm Skins", [&](GameObject& root) {
        for (const Color& colour : sleeves) {
            auto* sleeve = GameObject::Create("Sleeve", &root.GetTransform())
                               ->AddComponent<engine::SkinnedMeshRenderer>();
            sleeve->SetSharedMesh(engine::PrimitiveMeshes::Cube());
            sleeve->SetSharedMaterial(std::make_shared<engine::Material>("Sleeve", colour));
            // One renderer fills both arm slots, so changing it changes left and right together.
            // The pointers refer to objects of this scene, so the arms have to be installed again
            // for a new one.
            arms->m_FirstPersonArms.push_back({sleeve, sleeve, nullptr});
        }
    });
    Vardex::FirstPersonArms::SetDefault(arms);
}

}  // namespace

// Names passed to `add` are also the names of the items that pickups hand out. A different
// spelling would leave the item in the hand and the item in the inventory unconnected.
void InstallFirstPersonItems(engine::Scene& scene, SandboxLook& look) {
    auto database = std::make_shared<Vardex::FPItemDatabase>();
    auto add = [&](const std::string& name, const Builder& build) {
        // This lambda refers to the arguments of `add`, which live only until `add` returns, so
        // the prefab has to be filled during the call. The prefix marks the prefab's name only;
        // the database entry uses the plain item name.
        GameObject* root = scene.AddPrefab("FP " + name, [&](GameObject& r) {
            // The Model child has to exist before `build` runs, because the builders look it up by
            // name and hang their boxes on it. The root stays at the origin and carries the weapon
            // components.
            GameObject* model = GameObject::Create("Model", &r.GetTransform());
            model->GetTransform().SetLocalPosition(kHoldPoint);
            build(r);
        });
        database->m_FPItems.push_back(
            {name, Vardex::FPItem::InstantiateMethod::ReplaceCurrentItem, root, {}});
    };
    // Finds the child that `add` made. Shapes placed under it are measured from the hold point,
    // not from the camera.
    auto model = [](GameObject& root) { return root.GetTransform().Find("Model"); };

    const GunLooks looks = BuildGunLooks(scene, look);
    add("Pistol", [&](GameObject& root) {
        look.Shape("Slide", model(root), {0.0f, 0.03f, 0.0f}, {0.04f, 0.04f, 0.2f}, kGunMetal);
        look.Shape("Grip", model(root), {0.0f, -0.04f, -0.06f}, {0.035f, 0.1f, 0.04f}, {0.1f, 0.1f, 0.1f, 1});
        // The row reads: ammo, 12 in the magazine, 120 in reserve, fire modes, 420 rounds per
        // minute (about 0.14 seconds per shot), 25 damage, one ray, sound.
        Hitscan(root, {"9mm Rounds", 12, 120, Vardex::FireMode::SemiAuto, 420, 25.0f, 1, "gun_pistol"});
        AddLooks(root, looks, true);
        AddRecoil(root, 1.0f, {});
    });
    add("Assault Rifle", [&](GameObject& root) {
        look.Shape("Body", model(root), {0.0f, 0.0f, 0.05f}, {0.05f, 0.08f, 0.55f}, {0.23f, 0.25f, 0.18f, 1});
        look.Shape("Magazine", model(root), {0.0f, -0.09f, 0.08f}, {0.035f, 0.12f, 0.05f}, kGunMetal);
        look.Shape("Stock", model(root), {0.0f, -0.02f, -0.25f}, {0.045f, 0.08f, 0.15f}, kGunMetal);
        // The modes are bits joined into one value. The bits are combined as integers, so the
        // result has to be cast back to the enum.
        auto modes = static_cast<Vardex::FireMode>(static_cast<int>(Vardex::FireMode::SemiAuto) |
                                                   static_cast<int>(Vardex::FireMode::Burst) |
                                                   static_cast<int>(Vardex::FireMode::FullAuto));
        Hitscan(root, {"5.56 Rounds", 30, 180, modes, 600, 18.0f, 1, "gun_rifle"});
        AddLooks(root, looks, true);
        // The x values are all negative and add up to -44, while the y values change sign at each
        // step and add up to only 1. The view climbs steadily and wanders sideways without
        // drifting far.
        AddRecoil(root, 0.7f, {{-12.0f, 2.0f}, {-14.0f, -3.0f}, {-10.0f, 4.0f}, {-8.0f, -2.0f}});
    });
    add("Shotgun", [&](GameObject& root) {
        look.Shape("Barrel", model(root), {0.0f, 0.02f, 0.1f}, {0.04f, 0.04f, 0.6f}, kGunMetal);
        look.Shape("Pump", model(root), {0.0f, -0.02f, 0.15f}, {0.05f, 0.04f, 0.16f}, kWood);
        look.Shape("Stock", model(root), {0.0f, -0.03f, -0.22f}, {0.045f, 0.09f, 0.2f}, kWood);
        // Eight rays of 12 damage each make 96 if all of them land. At 80 rounds per minute there
        // are 0.75 seconds between shots.
        Vardex::Gun& gun = Hitscan(
            root, {"12 Gauge Shells", 8, 40, Vardex::FireMode::SemiAuto, 80, 12.0f, 8, "gun_shotgun"});
        // A flat curve: the spread is 4 over its whole range, so continued fire does not widen the
        // pattern.
        gun.m_Shooting.SpreadOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 4.0f);
        // Shells go in one at a time, so the duration below is per shell and replaces the shared
        // 1.2 seconds. Filling all eight takes 0.3 + 8 * 0.45 + 0.35 = 4.25 seconds.
        gun.m_ReloadSettings.ReloadType = Vardex::ReloadSettings::Type::Progressive;
        gun.m_ReloadSettings.ReloadStartDuration = 0.3f;
        gun.m_ReloadSettings.ReloadDuration = 0.45f;
        gun.m_ReloadSettings.ReloadEndDuration = 0.35f;
        // The shared setup has already added sounds at 0.2 and 0.9 seconds. The second would come
        // after a shell's 0.45 seconds are over, so both give way to one sound that fits.
        gun.m_GunAudio.ReloadSounds.clear();
        AddDelayedSound(gun.m_GunAudio.ReloadSounds, "reload_3", 0.2f);
        AddLooks(root, looks, false);
        AddRecoil(root, 2.0f, {});
    });
    GameObject* bolt = BuildBolt(scene, look);
    add("Crossbow", [&](GameObject& root) {
        look.Shape("Stock", model(root), {0.0f, 0.0f, 0.0f}, {0.05f, 0.06f, 0.45f}, kWood);
        look.Shape("Limbs", model(root), {0.0f, 0.02f, 0.2f}, {0.5f, 0.025f, 0.04f}, kGunMetal);
        // A magazine of one means a reload after each shot. The bolt prefab carries the 70 damage,
        // so the row gives 0.
        Launcher(root, {"Crossbow Bolts", 1, 20, Vardex::FireMode::SemiAuto, 60, 0.0f, 1, "gun_sniper"}, bolt,
                 40.0f, 0.05f);
    });
    GameObject* grenade = BuildLauncherGrenade(scene, look);
    add("Grenade Launcher", [&](GameObject& root) {
        look.Shape("Tube", model(root), {0.0f, 0.01f, 0.08f}, {0.08f, 0.08f, 0.4f}, {0.25f, 0.28f, 0.2f, 1});
        look.Shape("Grip", model(root), {0.0f, -0.06f, -0.05f}, {0.04f, 0.1f, 0.05f}, kGunMetal);
        // The returned reference allows one change after the shared setup: this reload takes 1.5
        // seconds instead of 1.2.
        Launcher(root, {"40mm Grenades", 1, 12, Vardex::FireMode::SemiAuto, 60, 0.0f, 1, "gun_shotgun"},
                 grenade, 22.0f, 0.1f)
            .m_ReloadSettings.ReloadDuration = 1.5f;
    });
    add("Machete", [&](GameObject& root) {
        look.Shape("Blade", model(root), {0.0f, 0.12f, 0.12f}, {0.01f, 0.06f, 0.4f}, {0.7f, 0.72f, 0.75f, 1});
        look.Shape("Handle", model(root), {0.0f, 0.1f, -0.12f}, {0.03f, 0.04f, 0.14f},
                   {0.12f, 0.1f, 0.08f, 1});
        auto* machete = root.AddComponent<Vardex::MeleeWeapon>();
        machete->m_BaseAnimation.EquipTime = 0.3f;
        machete->m_MeleeWeaponSettings.CastDistance = 2.0f;
        machete->m_MeleeWeaponSettings.DamageType = Vardex::DamageType::Cut;
        Vardex::SwingData slash;
        slash.Name = "Slash";
        slash.Cooldown = 0.6f;
        // Shorter than the cooldown, so the blade's hit is tested before the next swing can begin.
        // The same holds for the chop, with 0.3 against 0.9.
        slash.CastDelay = 0.2f;
        slash.CastRadius = 0.3f;
        slash.DamagePerHit = 25.0f;
        slash.SwingCamForce = {0.0f, {{0.0f, 0.0f, -4.0f}, 2}};
        AddSound(slash.Audio.Sound, "slash_soft_1");
        // Copied once the slash is complete, so the cast radius and the sound carry over. Anything
        // added to `slash` after this line would not reach the chop.
        Vardex::SwingData chop = slash;
        chop.Name = "Chop";
        chop.Cooldown = 0.9f;
        chop.CastDelay = 0.3f;
        chop.DamagePerHit = 40.0f;
        chop.SwingCamForce = {0.0f, {{4.0f, 0.0f, 0.0f}, 2}};
        machete->m_Swings = {slash, chop};
        // The swings take turns in list order: 25 damage, then 40, with 0.6 + 0.9 = 1.5 seconds
        // for the pair.
        machete->m_SwingSelection = Vardex::ItemSelection::Method::Sequence;
        AddMotion(root, 1.0f);
    });
    GameObject* frag = BuildFragGrenade(scene, look);
    add("Frag Grenade", [&](GameObject& root) {
        look.Shape("Body", model(root), {0.0f, 0.02f, 0.05f}, {0.07f, 0.09f, 0.07f}, {0.28f, 0.32f, 0.2f, 1});
        auto* grenade = root.AddComponent<Vardex::ThrowingWeapon>();
        grenade->m_BaseAnimation.EquipTime = 0.3f;
        grenade->m_ThrowingWeaponSettings.Projectile = frag;
        grenade->m_LongThrowSettings.ThrowVelocity = 14.0f;
        // The held model vanishes at 0.3 seconds and the thrown grenade appears at 0.35, so the
        // two are not seen at the same time.
        grenade->m_LongThrowSettings.ModelDisableDelay = 0.3f;
        grenade->m_LongThrowSettings.SpawnDelay = 0.35f;
        grenade->m_LongThrowSettings.SpawnOffset = {0.1f, 0.0f, 0.5f};
        grenade->m_LongThrowSettings.AngularSpeed = 6.0f;
        // The short throw takes over all the timings and the offset, then lowers only the speed.
        // Changes to the long throw belong above this line if both throws should have them.
        grenade->m_ShortThrowSettings = grenade->m_LongThrowSettings;
        grenade->m_ShortThrowSettings.ThrowVelocity = 6.0f;
        AddMotion(root, 0.8f);
    });
    add("Flashlight", [&](GameObject& root) {
        look.Shape("Body", model(root), {0.0f, 0.0f, 0.0f}, {0.04f, 0.04f, 0.22f}, {0.15f, 0.15f, 0.17f, 1});
        look.Shape("Lens", model(root), {0.0f, 0.0f, 0.115f}, {0.05f, 0.05f, 0.01f}, {1.0f, 0.97f, 0.85f, 1});
        GameObject* beam = GameObject::Create("Beam", model(root));
        // The beam starts at the front face of the lens, 0.115 + 0.01 / 2 = 0.12, and hangs on the
        // model so that it follows the sway.
        beam->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.12f});
        auto* spot = beam->AddComponent<engine::Light>(engine::LightType::Spot);
        spot->spotAngle = 40.0f;
        // The light starts dark. Its lit brightness of 3 belongs to the LightEffect below, which
        // fades it in and out.
        spot->intensity = 0.0f;
        auto* light = beam->AddComponent<Vardex::LightEffect>();
        light->m_Color = {1.0f, 0.95f, 0.82f, 1.0f};
        light->m_Intensity = 3.0f;
        light->m_Range = 10.0f;
        light->m_FadeInTime = 0.1f;
        light->m_FadeOutTime = 0.1f;
        auto* flashlight = root.AddComponent<Vardex::Flashlight>();
        flashlight->m_BaseAnimation.EquipTime = 0.3f;
        flashlight->m_FlashlightSettings.Light = light;
        flashlight->m_FlashlightSettings.LightFadeIn = true;
        flashlight->m_FlashlightSettings.SwitchDuration = 0.2f;
        AddMotion(root, 0.6f);
    });
    // Heals: wielded by the heals manager when the heal key is pressed, one unit per heal.
    const std::tuple<const char*, float, float, float, Color> heals[] = {
        {"Bandage", 1.2f, 25.0f, 30.0f, {0.9f, 0.88f, 0.82f, 1}},
        {"Medkit", 1.8f, 50.0f, 60.0f, {0.8f, 0.15f, 0.12f, 1}}};
    for (const auto& [name, delay, least, most, colour] : heals) {
        // Names from a structured binding cannot be captured directly in C++17, so each value is
        // copied into a capture of its own.
        add(name, [&, delay = delay, least = least, most = most, colour = colour](GameObject& root) {
            look.Shape("Pack", model(root), {-0.06f, 0.02f, 0.05f}, {0.12f, 0.08f, 0.06f}, colour);
            auto* heal = root.AddComponent<Vardex::HealingItem>();
            heal->m_BaseAnimation.EquipTime = 0.25f;
            heal->m_BaseAnimation.UnequipTime = 0.25f;
            heal->m_HealingSettings.GiveHealthDelay = delay;
            heal->m_HealingSettings.MinHealingAmount = least;
            heal->m_HealingSettings.MaxHealingAmount = most;
            Vardex::DelayedSound sound;
            // Plays halfway to the moment the health arrives: at 0.6 seconds for the bandage and
            // 0.9 for the medkit.
            sound.DelayRange = {0.5f * delay, 0.5f * delay};
            AddSound(sound.Sound, "player_heal");
            heal->m_HealingAudio.push_back(sound);
            AddMotion(root, 0.5f);
        });
    }
    // Bare hands: what is held when nothing is; they punch.
    GameObject* hands = scene.AddPrefab("FP Fists", [&](GameObject& root) {
        // The fists do not go through `add`, which would list them as an item, so they make their
        // own Model child for the `model` lookup to find.
        GameObject::Create("Model", &root.GetTransform())->GetTransform().SetLocalPosition(kHoldPoint);
        // Taking the hold point's x back out centres the pair on the view: the local positions are
        // -0.31 and 0.03, which become -0.17 and 0.17 once the model's 0.14 is added.
        for (float side : {-1.0f, 1.0f})
            look.Shape("Fist", model(root), {side * 0.17f - kHoldPoint.x, -0.06f, 0.2f},
                       {0.05f, 0.05f, 0.07f}, {0.85f, 0.66f, 0.52f, 1});
        auto* fists = root.AddComponent<Vardex::Unarmed>();
        fists->m_BaseAnimation.EquipTime = 0.2f;
        fists->m_GeneralUnarmedSettings.AlwaysShowArms = true;
        fists->m_PunchingSettings.Cooldown = 0.5f;
        fists->m_PunchingSettings.CastDelay = 0.15f;
        fists->m_PunchingSettings.DamagePerHit = 8.0f;
        fists->m_PunchingSettings.CastDistance = 1.6f;
        AddMotion(root, 0.5f);
    });
    database->m_FPUnarmed = {"", Vardex::FPItem::InstantiateMethod::ReplaceCurrentItem, hands, {}};
    // Has to follow the last `add`: an entry pushed after it would be in the list but not in the
    // map.
    database->RebuildMap();
    // Installed only when complete. The shared pointer keeps the database alive after the local
    // handle is gone.
    Vardex::FPItemDatabase::SetDefault(database);
    InstallArms(scene);
}

}  // namespace Sandbox
