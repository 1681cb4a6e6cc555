/*
 * Assembles the combat objects from primitives, components and settings, and wires them to each
 * other. Equip does the main work on a rig the caller has built: it creates the interface, wallet,
 * health, guns, grenade thrower and slow motion in an order where each step uses references made
 * by earlier ones. AddZombie, Enlist and AddBarrel then add targets that share the player, wallet
 * and sound list from Equip. The prefabs stored in the kit supply the roots that guns, grenades
 * and the thrower refer to, so they must stay alive as long as those are in use.
 */
#include "game/combat/CombatKit.h"

#include <map>

#include "engine/animation/AnimationContent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveMeshes.h"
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
#include "game/combat/GunCatalog.h"
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ProjectileAddons.h"
#include "game/combat/SlowMotionManager.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"
#include "game/flow/UINavigationManager.h"
#include "procedural/CylinderSettings.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Collider and visible cylinder are both sized from these two values, so shots hit what is seen.
constexpr float kBarrelHeight = 1.1f;
constexpr float kBarrelRadius = 0.33f;

// One material per look, shared by every object that has it.
engine::MaterialPtr Paint(const Color& color, engine::RenderMode mode = engine::RenderMode::Opaque,
                          engine::ShaderKind shader = engine::ShaderKind::Lit) {
    // The key is the exact colour plus mode and shader. Changing a returned material changes every
    // object that was given the same look, and the cache holds its materials until the program
    // ends.
    static std::map<std::tuple<float, float, float, float, int, int>, engine::MaterialPtr> cache;
    auto& slot =
        cache[{color.r, color.g, color.b, color.a, static_cast<int>(mode), static_cast<int>(shader)}];
    if (!slot) {
        slot = std::make_shared<engine::Material>("Combat", color, shader);
        // The mode is set only when the material is first made; later calls with the same key get
        // it ready.
        slot->renderMode = mode;
    }
    return slot;
}

engine::MaterialPtr Glow(const Color& color) {
    return Paint(color, engine::RenderMode::Additive, engine::ShaderKind::Unlit);
}

// A unit cylinder along y (diameter 1, height 1), shared.
const engine::MeshPtr& UnitCylinder() {
    // Made on the first call. Radius 0.5 and height 1 let callers use the wanted diameter and
    // length directly as the scale.
    static const engine::MeshPtr mesh = [] {
        procedural::CylinderSettings settings;
        settings.radiusTop = settings.radiusBottom = 0.5f;
        settings.height = 1.0f;
        settings.heightSegments = 1;
        settings.radialSegments = 18;
        return std::make_shared<engine::Mesh>(procedural::CylinderGenerate(settings));
    }();
    return mesh;
}

GameObject* Block(const char* name, Transform* parent, engine::MeshPtr mesh, engine::MaterialPtr material,
                  const Vector3& localPosition, const Vector3& scale) {
    // Position and scale are relative to the parent, so a block placed under a scaled block
    // shrinks with it.
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(localPosition);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

engine::Light* Flash(GameObject& root, const Color& color, float intensity, float range) {
    // The light goes on the given object itself, so it is shown, hidden and destroyed together
    // with it.
    auto* light = root.AddComponent<engine::Light>(engine::LightType::Point);
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    return light;
}

// A one-shot burst of soft particles from a sphere, staying where they were emitted.
engine::ParticleSystem* Burst(GameObject& go, int count, const engine::ColorRange& colour,
                              engine::FloatRange size, engine::FloatRange speed, engine::FloatRange life,
                              float gravity, engine::RenderMode mode) {
    auto* particles = go.AddComponent<engine::ParticleSystem>();
    particles->duration = 0.1f;
    particles->looping = false;
    // With no continuous rate and no looping, the particles come from the burst list alone, once
    // for each play.
    particles->rateOverTime = 0.0f;
    particles->bursts = {{0.0f, count, count, 1, 0.01f}};
    particles->startColor = colour;
    particles->startSize = size;
    particles->startSpeed = speed;
    particles->startLifetime = life;
    particles->gravityModifier = gravity;
    particles->simulationSpace = engine::ParticleSimulationSpace::World;
    particles->shape.shapeType = engine::ParticleShapeType::Sphere;
    particles->shape.radius = 0.05f;
    particles->sizeOverLifetimeEnabled = true;
    // Each particle shrinks to 30% of its start size while its alpha falls from 1 to 0: one of
    // size 0.2 ends at 0.06, fully faded.
    particles->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    particles->colorOverLifetimeEnabled = true;
    particles->colorOverLifetime.SetKeys({{Color::white, 0.0f}, {Color::white, 1.0f}},
                                         {{1.0f, 0.0f}, {0.0f, 1.0f}});
    // A copy is made because the render mode is changed next; writing to the shared default would
    // alter every other system that uses it.
    auto material = std::make_shared<engine::Material>(*engine::Material::DefaultParticle());
    material->renderMode = mode;
    particles->material = material;
    return particles;
}

std::unique_ptr<engine::Prefab> Template(const char* name, float seconds,
                                         const std::function<void(GameObject&)>& build) {
    // The lambda captures its surroundings by reference, so it may run only while Template is
    // still executing.
    return std::make_unique<engine::Prefab>(name, [&](GameObject& root) {
        build(root);
        // A time of 0 adds no timer, and removing the copy is then up to whoever creates it.
        if (seconds > 0.0f) root.AddComponent<DestroyEffect>()->DestroyTime = seconds;
    });
}

engine::RectTransform* Rect(engine::Component* c) {
    // Callers use the result without a test, so pass only components of interface objects that
    // have a RectTransform.
    return c->GetComponent<engine::RectTransform>();
}

engine::Image* FullScreen(const char* name, Transform* parent, const Color& color, bool active) {
    engine::Image* image = engine::UiFactory::CreateImage(name, parent, color);
    Rect(image)->Stretch();
    // Not a raycast target, so a full-screen tint doesn't take touches meant for the controls
    // under it.
    image->raycastTarget = false;
    image->GetGameObject().SetActive(active);
    return image;
}

engine::Text* Label(const char* name, Transform* parent, const std::string& text, float size,
                    const Vector2& anchor, const Vector2& position) {
    engine::Text* label = engine::UiFactory::CreateText(name, parent, text, size, {360.0f, 50.0f});
    label->color = Color::white;
    // One value serves as both anchors and as the pivot, so the position is an offset from that
    // corner or edge. Anchor (1, 0) with (-24, 24) puts the label's bottom right corner 24 units
    // in from the bottom right of its parent.
    Rect(label)->SetAnchors(anchor, anchor);
    Rect(label)->SetPivot(anchor);
    Rect(label)->SetAnchoredPosition(position);
    label->raycastTarget = false;
    return label;
}

engine::AudioClipPtr Sound(const std::string& name) {
    return engine::SoundBank::Main().Get(name);
}

// The hit marker: four red ticks around the crosshair with a dark rim, readable on any background.
GameObject* HitMarker(Transform* parent) {
    GameObject* marker = engine::UiFactory::CreateObject("Hit Marker", parent);
    Rect(&marker->GetTransform())->SetSizeDelta({44.0f, 44.0f});
    const Vector2 ticks[] = {{-14.0f, 14.0f}, {14.0f, 14.0f}, {-14.0f, -14.0f}, {14.0f, -14.0f}};
    for (const Vector2& at : ticks) {
        // The rim is made before its tick so that the tick is drawn over it. Sizes 14 and 9 leave
        // a dark border of 2.5 on each side.
        engine::Image* rim = engine::UiFactory::CreateImage("Rim", &marker->GetTransform(),
                                                            {0.0f, 0.0f, 0.0f, 0.85f}, {14.0f, 14.0f});
        Rect(rim)->SetAnchoredPosition(at);
        rim->raycastTarget = false;
        engine::Image* tick = engine::UiFactory::CreateImage("Tick", &marker->GetTransform(),
                                                             {1.0f, 0.15f, 0.1f, 1.0f}, {9.0f, 9.0f});
        Rect(tick)->SetAnchoredPosition(at);
        tick->raycastTarget = false;
    }
    // Starts hidden; every gun gets this same object as its hitCrosshair.
    marker->SetActive(false);
    return marker;
}

// One gun of the catalog under `parent`, hidden: model, muzzle, animator, sound, controller.
GunController* BuildGun(const GunRecord& record, CombatKit& kit, Transform* parent, Transform* recoil,
                        Transform* camera, Transform* flareParent) {
    GameObject* gunObject = GameObject::Create(record.name, parent);
    gunObject->SetActive(false);  // enabled once wired: enabling reloads
    gunObject->GetTransform().SetLocalPosition(record.position);
    GameObject* model = GameObject::Create("Model", &gunObject->GetTransform());
    for (const GunPart& part : record.parts) {
        // The shared cylinder stands along y while barrels run along z. The part's z size
        // therefore becomes the y scale, and the quarter turn about x below lays it forward. A
        // size of (0.03, y, 0.4) gives a rod 0.03 thick and 0.4 long; the y size is not used.
        GameObject* piece = part.cylinder
                                ? Block("Barrel", &model->GetTransform(), UnitCylinder(), Paint(part.color),
                                        part.position, {part.size.x, part.size.z, part.size.x})
                                : Block("Part", &model->GetTransform(), engine::PrimitiveMeshes::Cube(),
                                        Paint(part.color), part.position, part.size);
        if (part.cylinder) piece->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
    GameObject* muzzle = GameObject::Create("Muzzle", &gunObject->GetTransform());
    muzzle->GetTransform().SetLocalPosition(record.muzzle);

    auto* gun = gunObject->AddComponent<GunController>();
    auto* gunAnimator = gunObject->AddComponent<GunAnimator>();
    auto* animator = gunObject->AddComponent<engine::Animator>(
        engine::AnimationContent::LoadController(record.controller));
    auto* gunSound = gunObject->AddComponent<engine::AudioSource>();
    gunSound->playOnAwake = false;
    gun->WorldCam = camera;
    gun->GunAnimator = gunAnimator;
    gun->BullterFlareParent = flareParent;
    gun->MuzzleFlashParent = &muzzle->GetTransform();
    // These are roots of the kit's own prefabs, so BuildTemplates has to run before any gun is
    // built.
    gun->BulletFlare = kit.bulletFlareTemplate->Root();
    gun->MuzzleFlash = kit.muzzleFlashTemplate->Root();
    gun->bloodSprayTemplate = kit.bloodSprayTemplate->Root();
    gun->GunSoundSrc = gunSound;
    gun->FireSound = Sound(record.sound);
    gun->ReloadSoundOne = Sound("reload_1");
    gun->ReloadSoundTwo = Sound("reload_2");
    gun->ReloadSoundThree = Sound("reload_3");
    // The ammo label, white screen and hit marker are shared by all guns and must already exist in
    // the kit.
    gun->bulletCount = kit.ammoLabel.Get();
    gun->whiteScreen = kit.whiteScreen;
    gun->hitCrosshair = kit.hitMarker;
    gun->recoilTransform = recoil;
    gun->weapon = gunObject;   // the gun itself, not its animated model
    gun->maxRecoil_x = -6.0f;  // the whole gun kicks under the pivot: a few degrees read as a shot
    gun->isShootgun = record.isShootgun;
    gun->isLocked = record.locked;
    gun->SetGunPower(record.magazine, record.damage, record.fireInterval);
    // Gun and animator component refer to each other; both links have to be set before the gun is
    // activated.
    gunAnimator->GunController = gun;
    gunAnimator->GunAnimatorController = animator;
    // The clip belongs to the controller. This aliasing shared_ptr points at the clip but shares
    // ownership of the controller, so the clip stays valid while the gun's animator component
    // holds it. Without a controller ReloadAnimation is left as it was.
    if (const auto& controller = animator->Controller())
        gunAnimator->ReloadAnimation =
            std::shared_ptr<const engine::AnimationClip>(controller, controller->StateClip(0, "Reload"));
    return gun;
}

void BuildTemplates(CombatKit& kit) {
    // The streak is 10 long and centred 6 ahead, so it runs from z = 1 to z = 11 and starts clear
    // of the point it is placed at.
    kit.bulletFlareTemplate = Template("Bullet Flare", 0.04f, [](GameObject& root) {
        Block("Shape", &root.GetTransform(), engine::PrimitiveMeshes::Cube(),
              Glow({1.0f, 0.85f, 0.45f, 1.0f}), {0.0f, -0.05f, 6.0f}, {0.012f, 0.012f, 10.0f});
    });
    kit.muzzleFlashTemplate = Template("Muzzle Flash", 0.06f, [](GameObject& root) {
        Block("Shape", &root.GetTransform(), engine::PrimitiveMeshes::Sphere(8, 6),
              Glow({1.0f, 0.75f, 0.3f, 1.0f}), {}, {0.09f, 0.09f, 0.16f});
        Flash(root, {1.0f, 0.7f, 0.35f, 1.0f}, 2.5f, 5.0f);
        Burst(root, 8, engine::ColorRange({1.0f, 0.9f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f}), {0.02f, 0.05f},
              {1.0f, 3.0f}, {0.05f, 0.12f}, 0.0f, engine::RenderMode::Additive);
    });
    // Blood reads at 20 m: a bright red spray of large drops and a dark red puff.
    kit.bloodSprayTemplate = Template("Blood Spray", 0.0f, [](GameObject& root) {
        // Gravity of 1 makes the drops fall, while the puff below has none and hangs where it was
        // emitted.
        Burst(root, 26, engine::ColorRange({0.85f, 0.02f, 0.02f, 1.0f}, {0.5f, 0.0f, 0.0f, 1.0f}),
              {0.08f, 0.22f}, {1.0f, 3.5f}, {0.4f, 0.8f}, 1.0f, engine::RenderMode::Transparent);
        Burst(root, 6, engine::ColorRange({0.6f, 0.0f, 0.0f, 0.9f}), {0.35f, 0.6f}, {0.2f, 0.6f},
              {0.3f, 0.5f}, 0.0f, engine::RenderMode::Transparent);
    });
    kit.explosionTemplate = Template("Explosion", 1.6f, [](GameObject& root) {
        // The fireball has its own timer of 0.3 s and vanishes long before the root, which stays
        // for 1.6 s so the smoke, living up to 1.5 s, can fade out.
        Block("Fireball", &root.GetTransform(), engine::PrimitiveMeshes::Sphere(16, 10),
              Glow({1.0f, 0.5f, 0.1f, 1.0f}), {}, Vector3::one * 2.2f)
            ->AddComponent<DestroyEffect>()
            ->DestroyTime = 0.3f;
        Flash(root, {1.0f, 0.6f, 0.25f, 1.0f}, 5.0f, 14.0f);
        Burst(root, 40, engine::ColorRange({1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.35f, 0.05f, 1.0f}),
              {0.5f, 1.2f}, {3.0f, 8.0f}, {0.3f, 0.7f}, 0.2f, engine::RenderMode::Additive);
        // The negative gravity makes the smoke rise.
        Burst(root, 18, engine::ColorRange({0.15f, 0.14f, 0.13f, 0.8f}, {0.3f, 0.28f, 0.25f, 0.7f}),
              {1.2f, 2.2f}, {1.0f, 2.5f}, {1.0f, 1.5f}, -0.15f, engine::RenderMode::Transparent);
    });
}

}  // namespace

// Call once per kit, with the rig's player, view, shake, camera, hud and canvas set: they are used
// without a test. The order of the steps matters, since interface objects go to the health and the
// guns, templates go to the guns and grenade, and the sound list needs the finished guns.
void CombatKit::Equip(const CombatRig& rig, const CombatKitSettings& settings) {
    player = &rig.player->GetTransform();
    view = rig.view;
    camera = &rig.camera->GetTransform();
    gameplayPanel = rig.gameplayPanel;
    GameObject* cam = rig.camera;
    // Height 1.8 centred at 0.9 puts the bottom of the capsule at the player's origin, which is
    // therefore at the feet.
    auto* body = rig.player->AddComponent<engine::CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0.0f, 0.9f, 0.0f});
    body->SetIsTrigger(true);  // hit by explosions, never in the way of rays, walls or the bake
    cam->AddComponent<engine::AudioListener>();
    auto* volume = cam->AddComponent<engine::PostProcessVolume>();
    // The profile is made here for this camera, so changing its grading affects no other volume.
    // The full loss of colour is prepared but disabled, and the volume is handed to the player's
    // health below.
    auto profile = std::make_shared<engine::PostProcessProfile>("Death");
    auto& grading = profile->AddSettings<engine::ColorGrading>();
    grading.saturation = -100.0f;
    grading.enabled = false;
    volume->SetProfile(profile);

    auto* cameraShake = rig.shake->GetGameObject().AddComponent<CameraShake>();
    cameraShake->camTransform = rig.shake;
    // Far below the component's default of 0.7: the rig strays at most 0.15 from its rest
    // position.
    cameraShake->shakeAmount = 0.15f;
    shake = cameraShake;

    // The in-game interface.
    Transform* hudRoot = rig.hud;
    hitMarker = HitMarker(hudRoot);
    engine::Image* flash = FullScreen("White Screen", hudRoot, {1.0f, 1.0f, 1.0f, 0.35f}, false);
    whiteScreen = &flash->GetGameObject();
    engine::Image* hurt = FullScreen("Hurt Effect", hudRoot, {0.8f, 0.0f, 0.0f, 0.3f}, false);
    engine::Image* healed = FullScreen("Health Effect", hudRoot, {0.1f, 0.8f, 0.2f, 0.25f}, false);
    // The text starts empty; the guns receive this label as their bulletCount.
    ammoLabel = Label("Ammo", hudRoot, "", 30.0f, {1.0f, 0.0f}, {-24.0f, 24.0f});
    rewardLabel =
        Label("Reward", hudRoot, PlayerCurrancy::RewardText(), 30.0f, {0.0f, 1.0f}, {24.0f, -24.0f});
    engine::Text* grenades = Label("Grenades", hudRoot, "", 30.0f, {0.0f, 0.0f}, {24.0f, 24.0f});
    engine::Slider* bar = engine::UiFactory::CreateSlider("Health Bar", hudRoot, {300.0f, 18.0f});
    Rect(bar)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    Rect(bar)->SetAnchoredPosition({0.0f, -80.0f});
    // The maximum is set before the value, as a slider limits its value to its range. Setting the
    // value without notice keeps listeners from taking the setup for a health change.
    bar->SetMaxValue(settings.playerHealth);
    bar->SetValueWithoutNotify(settings.playerHealth);
    bar->SetInteractable(false);

    // Placed on the canvas and not under the in-game panel, so it can be shown while that panel is
    // hidden.
    GameObject* death = engine::UiFactory::CreateObject("Death Panel", rig.canvas);
    Rect(&death->GetTransform())->Stretch();
    auto* deathGroup = death->AddComponent<engine::CanvasGroup>();
    // Transparent as well as inactive, so activating it alone shows nothing until its alpha is
    // raised.
    deathGroup->SetAlpha(0.0f);
    FullScreen("Shade", &death->GetTransform(), {0.05f, 0.0f, 0.0f, 0.6f}, true);
    Label("Title", &death->GetTransform(), "YOU DIED", 56.0f, {0.5f, 0.5f}, {0.0f, 60.0f})->alignment =
        engine::TextAnchor::MiddleCenter;
    death->SetActive(false);
    deathPanel = deathGroup;

    GameObject* walletObject = GameObject::Create("Wallet");
    auto* purse = walletObject->AddComponent<PlayerCurrancy>();
    // The same label that was created with the current reward text is now handed to the wallet.
    purse->playerRewardText = rewardLabel.Get();
    wallet = purse;

    auto* life = rig.player->AddComponent<PlayerHealth>();
    // The same setting fills the bar above, so bar and health start out equal.
    life->health = settings.playerHealth;
    life->View = &rig.view->GetGameObject();
    // The player's own source is also the first entry of the sound list built at the end.
    life->PlayerSrc = rig.player->AddComponent<engine::AudioSource>();
    life->PlayerSrc->playOnAwake = false;
    life->HurtSounds = {Sound("player_hurt")};
    life->DieSound = Sound("zombie_death");
    life->healthEffectSound = Sound("player_heal");
    life->HurtEffect = &hurt->GetGameObject();
    life->healthEffect = &healed->GetGameObject();
    life->PlayerPostVol = volume;
    life->healthSlider = bar;
    life->DeathPanel = deathGroup;
    life->GameplayUI = rig.gameplayPanel;
    life->uINavigationManager = rig.panels;
    health = life;

    // The guns: the recoil pivot turns the equipment under it.
    BuildTemplates(*this);
    // Camera, recoil pivot, equipment and guns form one chain, so guns follow the view and a turn
    // of the pivot moves them without moving the camera.
    GameObject* recoil = GameObject::Create("Recoil Pivot", &cam->GetTransform());
    GameObject* equipment = GameObject::Create("Equipment", &recoil->GetTransform());
    life->Equipement = equipment;
    const std::vector<GunRecord>& catalog = GunCatalog::All();
    // Guns are built in catalog order, so an index into guns is also an index into the catalog.
    // All of them are still inactive after this loop.
    for (const GunRecord& record : catalog)
        guns.emplace_back(BuildGun(record, *this, &equipment->GetTransform(), &recoil->GetTransform(),
                                   &cam->GetTransform(), rig.shake));
    // An index outside the list falls back to the first gun. A negative one is covered too,
    // because the cast makes it a huge number. With an empty catalog gun stays unset.
    if (!guns.empty()) gun = guns[static_cast<size_t>(settings.gun) < guns.size() ? settings.gun : 0];

    auto* ray = cam->AddComponent<GunRayCast>();
    ray->PlayerActiveGun = gun;
    ray->PlayerHealth = life;
    shotRay = ray;

    // Grenades.
    const auto grenadeLook = Paint({0.25f, 0.38f, 0.18f, 1.0f});
    // The builder reads explosionTemplate and grenadeLook, so both have to exist before this
    // prefab is made.
    grenadeTemplate = std::make_unique<engine::Prefab>("Grenade", [&](GameObject& grenade) {
        grenade.AddComponent<engine::SphereCollider>(0.07f);
        auto* rb = grenade.AddComponent<engine::Rigidbody>();
        rb->SetMass(0.4f);
        rb->SetBounciness(0.45f);
        rb->SetAngularDrag(1.0f);
        // The collider has a radius of only 0.07; continuous detection keeps a fast throw from
        // passing through a thin wall between two physics steps.
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        GameObject* mesh = Block("Mesh", &grenade.GetTransform(), engine::PrimitiveMeshes::Sphere(12, 8),
                                 grenadeLook, {}, {0.12f, 0.15f, 0.12f});
        // These numbers are scaled by the mesh it hangs on: the offset of 0.5 becomes 0.075 above
        // the centre, and the width of 0.3 becomes 0.036.
        Block("Lever", &mesh->GetTransform(), engine::PrimitiveMeshes::Cube(),
              Paint({0.6f, 0.6f, 0.6f, 1.0f}), {0.0f, 0.5f, 0.0f}, {0.3f, 0.25f, 0.3f});
        auto* addons = grenade.AddComponent<ProjectileAddons>();
        addons->projectileMesh = mesh->GetComponent<engine::MeshRenderer>();
        // The grenade refers to the explosion prefab owned by the kit and has no copy of its own.
        addons->ExplodeEffect = explosionTemplate->Root();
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
    // A plain model without collider or body, in the same size and material as the thrown grenade;
    // the thrower gets it as throwGranade.
    GameObject* inHand =
        Block("Grenade In Hand", &cam->GetTransform(), engine::PrimitiveMeshes::Sphere(12, 8), grenadeLook,
              {-0.2f, -0.2f, 0.4f}, {0.12f, 0.15f, 0.12f});
    inHand->SetActive(false);
    GameObject* attackPoint = GameObject::Create("Attack Point", &cam->GetTransform());
    // Slightly below and ahead of the camera and attached to it, so the point follows the view.
    attackPoint->GetTransform().SetLocalPosition({0.0f, -0.15f, 0.6f});
    auto* throwing = cam->AddComponent<ThrowableController>();
    throwing->cam = &cam->GetTransform();
    throwing->attackPoint = &attackPoint->GetTransform();
    throwing->objectToThrow = grenadeTemplate->Root();
    // The number of grenades comes from the caller's settings, while force, lift and cooldown are
    // fixed here.
    throwing->totalThrowAmount = settings.grenades;
    throwing->throwForce = 3.2f;
    throwing->throwUpwordForce = 1.2f;
    throwing->throwCooldown = 2.0f;
    throwing->activeGunController = gun;
    throwing->throwGranade = inHand;
    throwing->grenadeCountText = grenades;
    thrower = throwing;

    // Slow motion pitches the sounds of the fight.
    GameObject* director = GameObject::Create("Slow Motion");
    auto* sounds = director->AddComponent<AudioSettings>();
    // This assignment replaces the whole list, so it has to come before the guns are appended.
    // Zombie and barrel sources join later through Enlist and AddBarrel.
    sounds->sceneAudioSrcs = {life->PlayerSrc};
    for (const auto& g : guns)
        if (g) sounds->sceneAudioSrcs.emplace_back(g->GunSoundSrc);
    auto* slow = director->AddComponent<SlowMotionManager>();
    slow->audioSettings = sounds;
    audioSettings = sounds;
    slowMotion = slow;

    // Left until last because activating a gun makes it reload, which needs its labels, sounds and
    // animator in place. Only the chosen gun is switched on.
    if (GunController* inHandGun = gun.Get()) inHandGun->GetGameObject().SetActive(true);
}

ZombieNPC* CombatKit::AddZombie(const std::string& name, ZombieRigSettings settings, GameObject* root) {
    ZombieNPC* zombie = ZombieRig::Build(name, settings, root);
    // A zombie has no player, health or wallet to refer to until it is enlisted.
    Enlist(zombie);
    return zombie;
}

// Takes a zombie that is already built; the pointer must not be null. Run Equip first, otherwise
// the player, health and wallet passed on here are empty.
void CombatKit::Enlist(ZombieNPC* zombie) {
    zombie->playerPos = player.Get();
    zombie->PlayerHealth = health.Get();
    zombie->playerCurrancy = wallet.Get();
    zombies.emplace_back(zombie);
    // Adding the voice to the list lets the sound switch and slow motion reach this zombie as
    // well. The step is skipped when there are no audio settings or the zombie has no source.
    if (AudioSettings* sounds = audioSettings.Get())
        if (auto* voice = zombie->ZombieSrc.Get()) sounds->sceneAudioSrcs.emplace_back(voice);
}

ExplosiveBarrel* CombatKit::AddBarrel(const Vector3& base, float barrelHealth) {
    GameObject* go = GameObject::Create("Explosive Barrel");
    // The caller gives the centre of the base, but collider and mesh are centred on the object, so
    // it is raised by half the height: 0.55 for a height of 1.1.
    go->GetTransform().SetPosition(base + Vector3{0.0f, 0.5f * kBarrelHeight, 0.0f});
    auto* collider = go->AddComponent<engine::CapsuleCollider>(kBarrelRadius, kBarrelHeight, 1);
    // The radius is doubled because the shared cylinder has a diameter of 1, giving a scale of
    // (0.66, 1.1, 0.66).
    GameObject* mesh = Block("Mesh", &go->GetTransform(), UnitCylinder(), Paint({0.85f, 0.12f, 0.06f, 1.0f}),
                             {}, {2.0f * kBarrelRadius, kBarrelHeight, 2.0f * kBarrelRadius});
    // The blast is a child built in advance and kept inactive, not a prefab: each barrel carries
    // its own and needs no copy made when it explodes.
    GameObject* blast = GameObject::Create("Explode Effect", &go->GetTransform());
    Block("Fireball", &blast->GetTransform(), engine::PrimitiveMeshes::Sphere(16, 10),
          Glow({1.0f, 0.5f, 0.08f, 1.0f}), {}, Vector3::one * 3.5f);
    Flash(*blast, {1.0f, 0.6f, 0.25f, 1.0f}, 5.0f, 14.0f);
    // The values match the fire burst of the explosion template but are written out separately, so
    // a change to one look doesn't carry over to the other.
    Burst(*blast, 40, engine::ColorRange({1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.35f, 0.05f, 1.0f}), {0.5f, 1.2f},
          {3.0f, 8.0f}, {0.3f, 0.7f}, 0.2f, engine::RenderMode::Additive);
    blast->SetActive(false);
    auto* barrel = go->AddComponent<ExplosiveBarrel>();
    barrel->Health = barrelHealth;
    barrel->ExplosiveBarrelCollider = collider;
    barrel->ExplosiveBarrelRenderer = mesh->GetComponent<engine::MeshRenderer>();
    barrel->DamageAmount = 50;
    barrel->ExplodeRange = 3.0f;
    barrel->ExplodeEffect = blast;
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    barrel->ExplosiveBarrelSrc = source;
    barrel->ExplodeSound = Sound("explosion_barrel");
    // Barrels may also be added without audio settings; their sound is then simply not in the
    // list.
    if (AudioSettings* sounds = audioSettings.Get()) sounds->sceneAudioSrcs.emplace_back(source);
    barrels.emplace_back(barrel);
    return barrel;
}
