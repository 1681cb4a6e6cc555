#include "game/combat/CombatArena.h"

#include <cmath>
#include <string>

#include "engine/animation/AnimationContent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/CameraShake.h"
#include "game/combat/DestroyEffect.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/GunAnimator.h"
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ProjectileAddons.h"
#include "game/combat/SlowMotionManager.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"
#include "game/combat/ZombieRig.h"
#include "game/flow/UINavigationManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

constexpr float kEyeHeight = 1.6f;
constexpr float kBarrelHeight = 1.1f;

engine::MaterialPtr Paint(const char* name, const Color& color) {
    return std::make_shared<engine::Material>(name, color);
}

GameObject* Block(const char* name, Transform* parent, engine::MeshPtr mesh, engine::MaterialPtr material,
                  const Vector3& localPosition, const Vector3& scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(localPosition);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// A static box of the level: seen, hit by rays, baked into the navigation surface.
void Wall(const char* name, const Vector3& centre, const Vector3& size, const engine::MaterialPtr& material) {
    GameObject* go = Block(name, nullptr, engine::PrimitiveMeshes::Cube(), material, centre, size);
    go->AddComponent<engine::BoxCollider>();
}

// A short-lived effect: a coloured shape that removes itself.
std::unique_ptr<engine::Prefab> Effect(const char* name, engine::MeshPtr mesh, const Color& color,
                                       const Vector3& offset, const Vector3& scale, float seconds) {
    auto material = Paint(name, color);
    return std::make_unique<engine::Prefab>(name, [&](GameObject& root) {
        Block("Shape", &root.GetTransform(), mesh, material, offset, scale);
        if (seconds > 0.0f) root.AddComponent<DestroyEffect>()->DestroyTime = seconds;
    });
}

engine::RectTransform* Rect(engine::Component* c) {
    return c->GetComponent<engine::RectTransform>();
}

engine::Image* FullScreen(const char* name, Transform* parent, const Color& color, bool active) {
    engine::Image* image = engine::UiFactory::CreateImage(name, parent, color);
    Rect(image)->Stretch();
    image->raycastTarget = false;
    image->GetGameObject().SetActive(active);
    return image;
}

engine::Text* Label(const char* name, Transform* parent, const std::string& text, float size,
                    const Vector2& anchor, const Vector2& position) {
    engine::Text* label = engine::UiFactory::CreateText(name, parent, text, size, {360.0f, 50.0f});
    label->color = Color::white;
    Rect(label)->SetAnchors(anchor, anchor);
    Rect(label)->SetPivot(anchor);
    Rect(label)->SetAnchoredPosition(position);
    label->raycastTarget = false;
    return label;
}

engine::AudioClipPtr Sound(const char* name) {
    return engine::SoundBank::Main().Get(name);
}

}  // namespace

CombatArena* CombatArena::Build(const CombatArenaSettings& settings) {
    GameObject* root = GameObject::Create("Combat Arena");
    auto* arena = root->AddComponent<CombatArena>();

    // The yard.
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional)->intensity = 1.0f;
    const auto ground = Paint("Ground", {0.33f, 0.36f, 0.30f, 1.0f});
    const auto stone = Paint("Wall", {0.46f, 0.46f, 0.49f, 1.0f});
    Wall("Ground", {0.0f, -0.5f, 8.0f}, {40.0f, 1.0f, 40.0f}, ground);
    Wall("Back Wall", {0.0f, 1.5f, 22.0f}, {30.0f, 3.0f, 0.6f}, stone);
    Wall("Left Wall", {-10.0f, 1.0f, 10.0f}, {0.6f, 2.0f, 20.0f}, stone);
    Wall("Right Wall", {10.0f, 1.0f, 10.0f}, {0.6f, 2.0f, 20.0f}, stone);
    Wall("Crate", {2.5f, 0.5f, 5.5f}, {1.0f, 1.0f, 1.0f}, Paint("Crate", {0.55f, 0.40f, 0.24f, 1.0f}));
    engine::NavMeshBuildSettings bake;
    bake.agentRadius = 0.35f;
    engine::NavigationSystem::Get().BakeScene(bake);

    // The player.
    GameObject* player = GameObject::Create("Player");
    arena->player = &player->GetTransform();
    auto* body = player->AddComponent<engine::CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0.0f, 0.9f, 0.0f});
    body->SetIsTrigger(true);  // hit by explosions, never in the way of rays, walls or the bake
    GameObject* view = GameObject::Create("View", &player->GetTransform());
    view->GetTransform().SetLocalPosition({0.0f, kEyeHeight, 0.0f});
    arena->view = &view->GetTransform();
    GameObject* rig = GameObject::Create("Camera Rig", &view->GetTransform());
    GameObject* cam = GameObject::Create("Main Camera", &rig->GetTransform());
    cam->SetTag("MainCamera");
    arena->camera = &cam->GetTransform();
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.42f, 0.47f, 0.52f, 1.0f};
    camera->fieldOfView = 60.0f;
    cam->AddComponent<engine::AudioListener>();
    auto* volume = cam->AddComponent<engine::PostProcessVolume>();
    auto profile = std::make_shared<engine::PostProcessProfile>("Death");
    auto& grading = profile->AddSettings<engine::ColorGrading>();
    grading.saturation = -100.0f;
    grading.enabled = false;
    volume->SetProfile(profile);

    auto* shake = rig->AddComponent<CameraShake>();
    shake->camTransform = &rig->GetTransform();
    shake->shakeAmount = 0.15f;
    arena->shake = shake;

    // The interface.
    engine::Canvas* hud = engine::UiFactory::CreateCanvas("HUD");
    auto* panels = hud->GetGameObject().AddComponent<UINavigationManager>();
    GameObject* gameplay = engine::UiFactory::CreateObject("Gameplay Panel", &hud->GetTransform());
    Rect(&gameplay->GetTransform())->Stretch();
    auto* gameplayGroup = gameplay->AddComponent<engine::CanvasGroup>();
    panels->gameplayPanel = gameplayGroup;
    arena->gameplayPanel = gameplayGroup;
    Transform* hudRoot = &gameplay->GetTransform();
    engine::Image* dot =
        engine::UiFactory::CreateImage("Crosshair", hudRoot, {1.0f, 1.0f, 1.0f, 0.8f}, {6.0f, 6.0f});
    dot->raycastTarget = false;
    engine::Image* marker =
        engine::UiFactory::CreateImage("Hit Marker", hudRoot, {1.0f, 0.2f, 0.1f, 0.9f}, {22.0f, 22.0f});
    marker->raycastTarget = false;
    marker->GetGameObject().SetActive(false);
    arena->hitMarker = &marker->GetGameObject();
    engine::Image* flash = FullScreen("White Screen", hudRoot, {1.0f, 1.0f, 1.0f, 0.35f}, false);
    arena->whiteScreen = &flash->GetGameObject();
    engine::Image* hurt = FullScreen("Hurt Effect", hudRoot, {0.8f, 0.0f, 0.0f, 0.3f}, false);
    engine::Image* healed = FullScreen("Health Effect", hudRoot, {0.1f, 0.8f, 0.2f, 0.25f}, false);
    arena->ammoLabel = Label("Ammo", hudRoot, "", 30.0f, {1.0f, 0.0f}, {-24.0f, 24.0f});
    arena->rewardLabel =
        Label("Reward", hudRoot, PlayerCurrancy::RewardText(), 30.0f, {0.0f, 1.0f}, {24.0f, -24.0f});
    engine::Text* grenades = Label("Grenades", hudRoot, "", 30.0f, {0.0f, 0.0f}, {24.0f, 24.0f});
    engine::Slider* bar = engine::UiFactory::CreateSlider("Health Bar", hudRoot, {300.0f, 18.0f});
    Rect(bar)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(bar)->SetAnchoredPosition({0.0f, -30.0f});
    bar->SetMaxValue(settings.playerHealth);
    bar->SetValueWithoutNotify(settings.playerHealth);
    bar->SetInteractable(false);

    GameObject* death = engine::UiFactory::CreateObject("Death Panel", &hud->GetTransform());
    Rect(&death->GetTransform())->Stretch();
    auto* deathGroup = death->AddComponent<engine::CanvasGroup>();
    deathGroup->SetAlpha(0.0f);
    FullScreen("Shade", &death->GetTransform(), {0.05f, 0.0f, 0.0f, 0.6f}, true);
    Label("Title", &death->GetTransform(), "YOU DIED", 56.0f, {0.5f, 0.5f}, {0.0f, 0.0f})->alignment =
        engine::TextAnchor::MiddleCenter;
    death->SetActive(false);
    arena->deathPanel = deathGroup;

    GameObject* walletObject = GameObject::Create("Wallet");
    auto* wallet = walletObject->AddComponent<PlayerCurrancy>();
    wallet->playerRewardText = arena->rewardLabel.Get();
    arena->wallet = wallet;

    auto* health = player->AddComponent<PlayerHealth>();
    health->health = settings.playerHealth;
    health->View = view;
    health->PlayerSrc = player->AddComponent<engine::AudioSource>();
    health->PlayerSrc->playOnAwake = false;
    health->HurtSounds = {Sound("player_hurt")};
    health->DieSound = Sound("zombie_death");
    health->healthEffectSound = Sound("player_heal");
    health->HurtEffect = &hurt->GetGameObject();
    health->healthEffect = &healed->GetGameObject();
    health->PlayerPostVol = volume;
    health->healthSlider = bar;
    health->DeathPanel = deathGroup;
    health->GameplayUI = gameplayGroup;
    health->uINavigationManager = panels;
    arena->health = health;

    // The gun.
    GameObject* recoil = GameObject::Create("Recoil Pivot", &cam->GetTransform());
    GameObject* equipment = GameObject::Create("Equipment", &cam->GetTransform());
    health->Equipement = equipment;
    GameObject* pistol = GameObject::Create("Pistol", &equipment->GetTransform());
    pistol->SetActive(false);  // enabled once wired: enabling reloads
    pistol->GetTransform().SetLocalPosition({0.2f, -0.2f, 0.45f});
    GameObject* model = GameObject::Create("Model", &pistol->GetTransform());
    const auto metal = Paint("Gun", {0.12f, 0.12f, 0.13f, 1.0f});
    Block("Slide", &model->GetTransform(), engine::PrimitiveMeshes::Cube(), metal, {0.0f, 0.03f, 0.05f},
          {0.05f, 0.06f, 0.24f});
    Block("Grip", &model->GetTransform(), engine::PrimitiveMeshes::Cube(), metal, {0.0f, -0.05f, -0.03f},
          {0.045f, 0.12f, 0.06f});
    GameObject* muzzle = GameObject::Create("Muzzle", &pistol->GetTransform());
    muzzle->GetTransform().SetLocalPosition({0.0f, 0.03f, 0.2f});

    arena->bulletFlareTemplate =
        Effect("Bullet Flare", engine::PrimitiveMeshes::Cube(), {1.0f, 0.9f, 0.5f, 1.0f},
               {0.0f, -0.05f, 6.0f}, {0.01f, 0.01f, 10.0f}, 0.04f);
    arena->muzzleFlashTemplate = Effect("Muzzle Flash", engine::PrimitiveMeshes::Sphere(8, 6),
                                        {1.0f, 0.8f, 0.3f, 1.0f}, {}, Vector3::one * 0.07f, 0.05f);
    arena->bloodSprayTemplate = Effect("Blood Spray", engine::PrimitiveMeshes::Sphere(8, 6),
                                       {0.5f, 0.02f, 0.02f, 1.0f}, {}, Vector3::one * 0.12f, 0.0f);
    arena->explosionTemplate = Effect("Explosion", engine::PrimitiveMeshes::Sphere(16, 10),
                                      {1.0f, 0.55f, 0.1f, 1.0f}, {}, Vector3::one * 3.0f, 0.35f);

    auto* gun = pistol->AddComponent<GunController>();
    auto* gunAnimator = pistol->AddComponent<GunAnimator>();
    auto* animator = pistol->AddComponent<engine::Animator>(
        engine::AnimationContent::LoadController("animation/guns/Gun.json"));
    auto* gunSound = pistol->AddComponent<engine::AudioSource>();
    gunSound->playOnAwake = false;
    gun->WorldCam = &cam->GetTransform();
    gun->GunAnimator = gunAnimator;
    gun->BullterFlareParent = &rig->GetTransform();
    gun->MuzzleFlashParent = &muzzle->GetTransform();
    gun->BulletFlare = arena->bulletFlareTemplate->Root();
    gun->MuzzleFlash = arena->muzzleFlashTemplate->Root();
    gun->bloodSprayTemplate = arena->bloodSprayTemplate->Root();
    gun->GunSoundSrc = gunSound;
    gun->FireSound = Sound("gun_pistol");
    gun->ReloadSoundOne = Sound("reload_1");
    gun->ReloadSoundTwo = Sound("reload_2");
    gun->ReloadSoundThree = Sound("reload_3");
    gun->bulletCount = arena->ammoLabel.Get();
    gun->whiteScreen = arena->whiteScreen;
    gun->hitCrosshair = arena->hitMarker;
    gun->recoilTransform = &recoil->GetTransform();
    gun->weapon = pistol;
    gun->SetGunPower(12, 10, 0.2f);
    gunAnimator->GunController = gun;
    gunAnimator->GunAnimatorController = animator;
    if (const auto& controller = animator->Controller())
        gunAnimator->ReloadAnimation =
            std::shared_ptr<const engine::AnimationClip>(controller, controller->StateClip(0, "Reload"));
    arena->gun = gun;

    auto* ray = cam->AddComponent<GunRayCast>();
    ray->PlayerActiveGun = gun;
    ray->PlayerHealth = health;
    arena->shotRay = ray;

    // Grenades.
    const auto grenadeLook = Paint("Grenade", {0.20f, 0.30f, 0.16f, 1.0f});
    arena->grenadeTemplate = std::make_unique<engine::Prefab>("Grenade", [&](GameObject& grenade) {
        grenade.AddComponent<engine::SphereCollider>(0.07f);
        auto* rb = grenade.AddComponent<engine::Rigidbody>();
        rb->SetMass(0.4f);
        rb->SetBounciness(0.45f);
        rb->SetAngularDrag(1.0f);
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        GameObject* mesh = Block("Mesh", &grenade.GetTransform(), engine::PrimitiveMeshes::Sphere(12, 8),
                                 grenadeLook, {}, Vector3::one * 0.14f);
        auto* addons = grenade.AddComponent<ProjectileAddons>();
        addons->projectileMesh = mesh->GetComponent<engine::MeshRenderer>();
        addons->ExplodeEffect = arena->explosionTemplate->Root();
        auto* source = grenade.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetSpatialBlend(1.0f);
        addons->projectileSrc = source;
        addons->explodeSound = Sound("explosion_grenade");
        addons->DamageAmount = 60;
        addons->TimeToExplode = 1.5f;
        addons->TimeToDestroy = 0.4f;
        addons->explodeRange = 4.0f;
    });
    GameObject* inHand =
        Block("Grenade In Hand", &cam->GetTransform(), engine::PrimitiveMeshes::Sphere(12, 8), grenadeLook,
              {-0.2f, -0.2f, 0.4f}, Vector3::one * 0.14f);
    inHand->SetActive(false);
    GameObject* attackPoint = GameObject::Create("Attack Point", &cam->GetTransform());
    attackPoint->GetTransform().SetLocalPosition({0.0f, -0.15f, 0.6f});
    auto* thrower = cam->AddComponent<ThrowableController>();
    thrower->cam = &cam->GetTransform();
    thrower->attackPoint = &attackPoint->GetTransform();
    thrower->objectToThrow = arena->grenadeTemplate->Root();
    thrower->totalThrowAmount = settings.grenades;
    thrower->throwForce = 3.2f;
    thrower->throwUpwordForce = 1.2f;
    thrower->throwCooldown = 2.0f;
    thrower->activeGunController = gun;
    thrower->throwGranade = inHand;
    thrower->grenadeCountText = grenades;
    arena->thrower = thrower;

    // Slow motion pitches the sounds of the fight.
    GameObject* director = GameObject::Create("Slow Motion");
    auto* sounds = director->AddComponent<AudioSettings>();
    sounds->sceneAudioSrcs = {gunSound, health->PlayerSrc};
    auto* slow = director->AddComponent<SlowMotionManager>();
    slow->audioSettings = sounds;
    arena->audioSettings = sounds;
    arena->slowMotion = slow;

    for (const Vector3& base : settings.barrels) arena->AddBarrel(base);
    const int perRow = 6;
    for (int i = 0; i < settings.zombies; ++i) {
        const int row = i / perRow, column = i % perRow;
        const int inRow = std::min(perRow, settings.zombies - row * perRow);
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * 1.6f;
        arena->AddZombie({x, 0.0f, settings.zombieDistance + 1.8f * static_cast<float>(row)},
                         settings.zombieHealth, settings.zombieBounty);
    }
    pistol->SetActive(true);
    return arena;
}

ZombieNPC* CombatArena::AddZombie(const Vector3& position, int health, int bounty) {
    ZombieRigSettings rig;
    rig.position = position;
    rig.yawDegrees = engine::Mathf::Atan2(-position.x, -position.z) * engine::Mathf::Rad2Deg;
    rig.health = health;
    rig.bounty = bounty;
    rig.player = player.Get();
    rig.playerHealth = this->health.Get();
    rig.wallet = wallet.Get();
    ZombieNPC* zombie =
        ZombieRig::Build("Zombie " + engine::FormatInt(static_cast<long long>(zombies.size())), rig);
    zombies.emplace_back(zombie);
    if (AudioSettings* sounds = audioSettings.Get())
        if (auto* voice = zombie->ZombieSrc.Get()) sounds->sceneAudioSrcs.emplace_back(voice);
    return zombie;
}

ExplosiveBarrel* CombatArena::AddBarrel(const Vector3& base) {
    static const auto red = Paint("Barrel", {0.72f, 0.12f, 0.08f, 1.0f});
    GameObject* go = GameObject::Create("Explosive Barrel");
    go->GetTransform().SetPosition(base + Vector3{0.0f, 0.5f * kBarrelHeight, 0.0f});
    auto* collider = go->AddComponent<engine::CapsuleCollider>(0.35f, kBarrelHeight, 1);
    GameObject* mesh = Block("Mesh", &go->GetTransform(), engine::PrimitiveMeshes::Cube(), red, {},
                             {0.62f, kBarrelHeight, 0.62f});
    GameObject* blast = Block("Explode Effect", &go->GetTransform(), engine::PrimitiveMeshes::Sphere(16, 10),
                              Paint("Blast", {1.0f, 0.5f, 0.08f, 1.0f}), {}, Vector3::one * 3.5f);
    blast->SetActive(false);
    auto* barrel = go->AddComponent<ExplosiveBarrel>();
    barrel->Health = 15.0f;
    barrel->ExplosiveBarrelCollider = collider;
    barrel->ExplosiveBarrelRenderer = mesh->GetComponent<engine::MeshRenderer>();
    barrel->DamageAmount = 50;
    barrel->ExplodeRange = 3.0f;
    barrel->ExplodeEffect = blast;
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    barrel->ExplosiveBarrelSrc = source;
    barrel->ExplodeSound = Sound("explosion_barrel");
    barrels.emplace_back(barrel);
    return barrel;
}

void CombatArena::LookAt(const Vector3& point) {
    Transform* body = player.Get();
    Transform* eye = camera.Get();
    if (!body || !eye) return;
    const Vector3 d = point - eye->Position();
    const float yaw = engine::Mathf::Atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    const float pitch = -engine::Mathf::Atan2(d.y, flat) * engine::Mathf::Rad2Deg;
    body->SetEulerAngles({0.0f, yaw, 0.0f});
    eye->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}
