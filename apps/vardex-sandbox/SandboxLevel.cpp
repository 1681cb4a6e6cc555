/*
 * Lays out the sandbox yard at fixed coordinates: BuildLevel runs one builder after another, from
 * the ground and lights to tables, dummies, crates, barrels and the supply button. Table items,
 * crate loot and supply drops all start from the pickup templates of the default item database, so
 * that database has to be installed before the level is built. An item without a template is left
 * out and the rest goes on. Dummies, crates, barrels and the supply spawner are created inactive,
 * wired up and only then activated, so their components wake with their references set.
 */
#include "apps/vardex-sandbox/SandboxLevel.h"

#include <memory>
#include <string>

#include "apps/vardex-sandbox/SandboxEffects.h"
#include "apps/vardex-sandbox/SandboxProps.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "framework/core/EntityVitals.h"
#include "framework/core/GenericVitals.h"
#include "framework/core/Hitbox.h"
#include "framework/items/InteractiveObject.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/ItemSpawner.h"
#include "framework/world/DebrisFader.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/WaterBarrel.h"
#include "procedural/CylinderSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/TableSettings.h"
#include "procedural/WedgeSettings.h"

namespace Sandbox {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

const Color kConcrete{0.55f, 0.55f, 0.53f, 1.0f};
const Color kWall{0.62f, 0.6f, 0.56f, 1.0f};
const Color kGrass{0.28f, 0.5f, 0.22f, 1.0f};
const Color kDeck{0.55f, 0.38f, 0.22f, 1.0f};
const Color kMetal{0.42f, 0.46f, 0.5f, 1.0f};
const Color kCrate{0.66f, 0.48f, 0.26f, 1.0f};
const Color kRed{0.72f, 0.12f, 0.08f, 1.0f};
const Color kBlue{0.15f, 0.32f, 0.62f, 1.0f};
const Color kDummy{0.85f, 0.72f, 0.45f, 1.0f};

// Moves a mesh into shared ownership without copying its vertices. Taking it by value lets a
// generator's result be passed straight in.
engine::MeshPtr Shared(engine::Mesh mesh) {
    return std::make_shared<engine::Mesh>(std::move(mesh));
}

// The mesh is centred on its origin, so callers place it at half its height: the 3 high pillars at
// y 1.5, the 1.2 high barrels at 0.6.
engine::MeshPtr Cylinder(float radius, float height) {
    procedural::CylinderSettings cylinder;
    cylinder.radiusTop = cylinder.radiusBottom = radius;
    cylinder.height = height;
    cylinder.heightSegments = 1;
    cylinder.radialSegments = 18;
    return Shared(procedural::CylinderGenerate(cylinder));
}

void BuildGround(SandboxLook& look) {
    GameObject* yard = GameObject::Create("Yard");
    // The top face lies at -0.1 + 0.2 / 2 = 0, the floor height the other props are measured from.
    // The court spans x from -18 to 18 and z from -16 to 24, which is where the walls stand.
    look.Block("Court", &yard->GetTransform(), {0.0f, -0.1f, 4.0f}, {36.0f, 0.2f, 40.0f}, kConcrete,
               Surface::Concrete);
    // The top of the lawn is at 0.02, just above the court, because two faces at the same height
    // would flicker.
    look.Block("Lawn", &yard->GetTransform(), {-11.0f, 0.01f, 2.0f}, {10.0f, 0.02f, 12.0f}, kGrass,
               Surface::Grass);
    const float half = 18.0f;
    look.Block("Wall North", &yard->GetTransform(), {0.0f, 1.5f, 24.0f}, {36.0f, 3.0f, 0.5f}, kWall,
               Surface::Concrete);
    look.Block("Wall South", &yard->GetTransform(), {0.0f, 1.5f, -16.0f}, {36.0f, 3.0f, 0.5f}, kWall,
               Surface::Concrete);
    look.Block("Wall West", &yard->GetTransform(), {-half, 1.5f, 4.0f}, {0.5f, 3.0f, 40.0f}, kWall,
               Surface::Concrete);
    look.Block("Wall East", &yard->GetTransform(), {half, 1.5f, 4.0f}, {0.5f, 3.0f, 40.0f}, kWall,
               Surface::Concrete);
    for (int i = 0; i < 4; ++i) {
        // Gives x = -9, -3, 3 and 9, evenly spaced about the middle of the north wall.
        const float x = -9.0f + 6.0f * static_cast<float>(i);
        look.Solid("Pillar " + std::to_string(i + 1), &yard->GetTransform(), {x, 1.5f, 21.0f},
                   Cylinder(0.35f, 3.0f), kWall, Surface::Concrete);
    }

    // A wooden deck with stairs up from the court, and a metal ramp and container on the other side.
    look.Block("Deck", &yard->GetTransform(), {12.0f, 0.6f, 0.0f}, {6.0f, 1.2f, 8.0f}, kDeck, Surface::Wood);
    procedural::StairsSettings stairs;
    stairs.width = 2.4f;
    // Matches the top of the deck, 0.6 + 1.2 / 2 = 1.2, so the stairs end level with it. Change
    // both together.
    stairs.height = 1.2f;
    stairs.depth = 2.0f;
    stairs.stepWidth = 0.3f;
    look.Solid("Deck Stairs", &yard->GetTransform(), {6.6f, 0.0f, -2.5f},
               Shared(procedural::StairsGenerate(stairs)), kDeck, Surface::Wood);
    procedural::WedgeSettings ramp;
    ramp.width = 2.5f;
    ramp.height = 1.0f;
    ramp.depth = 5.0f;
    look.Solid("Ramp", &yard->GetTransform(), {-13.5f, 0.0f, -12.0f}, Shared(procedural::WedgeGenerate(ramp)),
               kMetal, Surface::Metal);
    look.Block("Container", &yard->GetTransform(), {-12.25f, 1.25f, -4.0f}, {5.0f, 2.5f, 2.4f}, kMetal,
               Surface::Metal);
}

void BuildLights() {
    // These are the current settings of the whole renderer and not objects of the yard, so the
    // colours below replace whatever was set before.
    engine::RenderSettings& looks = engine::RenderSettings::Current();
    looks.ambientLight = {0.38f, 0.4f, 0.44f, 1.0f};
    looks.skyColor = {0.5f, 0.66f, 0.85f, 1.0f};
    looks.horizonColor = {0.78f, 0.82f, 0.86f, 1.0f};
    GameObject* sun = GameObject::Create("Sun");
    // A directional light shines the same way everywhere, so only its angles are set and no
    // position.
    sun->GetTransform().SetEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>(engine::LightType::Directional);
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.0f;
    const Vector3 lamps[] = {{-6.0f, 3.5f, 12.0f}, {6.0f, 3.5f, 2.0f}};
    // The bound is written out, so a further entry in `lamps` also needs a higher count here.
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("Lamp " + std::to_string(i + 1));
        go->GetTransform().SetPosition(lamps[i]);
        auto* lamp = go->AddComponent<engine::Light>(engine::LightType::Point);
        lamp->color = {1.0f, 0.88f, 0.7f, 1.0f};
        lamp->intensity = 1.2f;
        lamp->range = 12.0f;
    }
}

// Looks up the object that represents an item in the world. Returns null when the item is unknown,
// has no world object or its object has no pickup, and callers skip the item. The result is the
// template itself: copy it or point to it, but do not change it. A default item database has to be
// installed, as its pointer is used unchecked.
Vardex::ItemPickup* WorldTemplate(const std::string& item) {
    const Vardex::ItemData* data = Vardex::ItemDatabase::Default()->GetItemData(item);
    GameObject* world = data ? data->WorldObject() : nullptr;
    return world ? world->GetComponent<Vardex::ItemPickup>() : nullptr;
}

// An item lying at `position`, named "Pickup <item>" for the tour.
void PlaceItem(const std::string& item, const Vector3& position, float yaw, int count = 0) {
    Vardex::ItemPickup* pickup = WorldTemplate(item);
    // An item that cannot be found leaves its place on the table empty, without a message.
    if (!pickup) return;
    GameObject* copy =
        engine::Instantiate(&pickup->GetGameObject(), position, engine::Quaternion::Euler(0.0f, yaw, 0.0f),
                            nullptr, [count](GameObject& go) {
                                // Changes the new copy and not the template. A count of 0, the
                                // default, keeps the amount the template came with.
                                if (count > 0) go.GetComponent<Vardex::ItemPickup>()->m_ItemCount = count;
                            });
    if (copy) copy->SetName("Pickup " + item);
}

// A table from the generator, solid as one box over its whole height (small pickups rest on it).
float Table(SandboxLook& look, const std::string& name, const Vector3& position, float width) {
    procedural::TableSettings table;
    table.width = width;
    table.depth = 1.0f;
    table.legHeight = 0.75f;
    table.legWidth = table.legDepth = 0.08f;
    GameObject* go =
        look.Solid(name, nullptr, position, Shared(procedural::TableGenerate(table)), kDeck, Surface::Wood);
    // The thickness of the board is not set above, so the generator's default goes into the
    // result. Callers use the returned height instead of a number of their own.
    const float top = table.legHeight + table.height;
    engine::Destroy(go->GetComponent<engine::MeshCollider>());
    // A box of height `top` centred at half of it reaches from the floor to the surface, so the
    // table's own origin is at floor level.
    go->AddComponent<engine::BoxCollider>(Vector3{0.0f, 0.5f * top, 0.0f}, Vector3{width, top, table.depth});
    return top;
}

void BuildArmoury(SandboxLook& look) {
    // The extra 0.1 is clearance, so the items do not start inside the table's box.
    const float top = Table(look, "Weapon Table", {0.0f, 0.0f, -2.5f}, 6.0f) + 0.1f;
    const char* weapons[] = {"Pistol", "Assault Rifle", "Shotgun", "Crossbow", "Grenade Launcher"};
    for (int i = 0; i < 5; ++i)
        PlaceItem(weapons[i], {-2.4f + 1.2f * static_cast<float>(i), top, -2.7f}, 90.0f);
    // The three lists run in step: entry i is the ammo and the amount for weapon i. Both rows use
    // the same x, from -2.4 to 2.4 in steps of 1.2, so each ammo pile lies beside its gun. The
    // pistol's 48 rounds are four magazines of 12, the rifle's 90 are three of 30.
    const char* ammo[] = {"9mm Rounds", "5.56 Rounds", "12 Gauge Shells", "Crossbow Bolts", "40mm Grenades"};
    const int counts[] = {48, 90, 16, 6, 4};
    for (int i = 0; i < 5; ++i)
        PlaceItem(ammo[i], {-2.4f + 1.2f * static_cast<float>(i), top, -2.25f}, 0.0f, counts[i]);

    // Differs from the weapon table only in width, so its height is the same and `top` serves for
    // both. It spans x from -7 to -5, and the items below have to stay within that.
    Table(look, "Supply Table", {-6.0f, 0.0f, -2.5f}, 2.0f);
    PlaceItem("Machete", {-6.7f, top, -2.6f}, 90.0f);
    PlaceItem("Flashlight", {-6.7f, top, -2.2f}, 90.0f);
    PlaceItem("Frag Grenade", {-6.2f, top, -2.5f}, 0.0f, 2);
    PlaceItem("Bandage", {-5.75f, top, -2.5f}, 0.0f, 2);
    PlaceItem("Medkit", {-5.3f, top, -2.5f}, 0.0f, 1);
}

void BuildDummies(SandboxLook& look) {
    for (int i = 0; i < 3; ++i) {
        GameObject* dummy = GameObject::Create("Dummy " + std::to_string(i + 1));
        dummy->SetActive(false);  // every prop wakes once it is wired up, as in a loaded scene
        dummy->GetTransform().SetPosition({-3.0f + 3.0f * static_cast<float>(i), 0.0f, 12.0f});
        // The post gets no hitbox: only the body and the head pass hits on to the dummy.
        look.Shape("Post", &dummy->GetTransform(), {0.0f, 0.45f, 0.0f}, {0.12f, 0.9f, 0.12f}, kDeck);
        GameObject* body = look.Block("Body", &dummy->GetTransform(), {0.0f, 1.25f, 0.0f}, {0.5f, 0.8f, 0.3f},
                                      kDummy, Surface::Wood);
        GameObject* head = look.Block("Head", &dummy->GetTransform(), {0.0f, 1.85f, 0.0f},
                                      {0.28f, 0.3f, 0.28f}, kDummy, Surface::Wood);
        auto* entity = dummy->AddComponent<Vardex::LivingEntity>();
        auto* vitals = dummy->AddComponent<Vardex::EntityVitals>();
        // The dummies recover, unlike the explosive barrels. With a pause of 3 and a speed of 25,
        // 50 lost health is back after 3 + 50 / 25 = 5 seconds.
        vitals->m_HealthRegeneration.m_Pause = 3.0f;
        vitals->m_HealthRegeneration.m_Speed = 25.0f;
        body->AddComponent<Vardex::Hitbox>();
        // A pistol shot of 25 counts as 50 on the head.
        head->AddComponent<Vardex::Hitbox>()->m_DamageMultiplier = 2.0f;
        dummy->AddComponent<TargetDummy>()->m_Entity = entity;
        dummy->SetActive(true);
    }
}

GameObject* Crate(SandboxLook& look, const std::string& name, const Vector3& position,
                  const Vardex::ItemPickupRandomList& loot) {
    const float size = 0.9f;
    // The crate's own scale stays 1: its drawn box and its planks are children.
    GameObject* crate = GameObject::Create(name);
    crate->SetActive(false);
    // `position` is the point on the floor under the crate, which is raised by half its size.
    // Crate 3 is given y = 0.9, exactly one crate height, and so sits on top of the other two.
    crate->GetTransform().SetPosition(position + Vector3{0.0f, 0.5f * size, 0.0f});
    crate->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3::one * size);
    SandboxLook::MarkSurface(*crate, Surface::Wood);
    crate->AddComponent<engine::Rigidbody>()->SetMass(15.0f);
    look.Shape("Box", &crate->GetTransform(), Vector3::zero, Vector3::one * size, kCrate);
    auto* breakable = crate->AddComponent<Vardex::DestructibleObject>();
    breakable->m_InitialHealth = 40.0f;
    breakable->m_AllPossibleLoot = loot;
    breakable->m_LootSpawnOffset = {0.0f, 0.2f, 0.0f};
    breakable->m_CustomDebrisForceMult = 0.6f;

    // The broken version is a child, so it goes wherever the crate is pushed. It stays inactive
    // until it is needed, so its planks neither show nor collide inside the whole crate.
    GameObject* broken = GameObject::Create("Broken " + name, &crate->GetTransform());
    broken->SetActive(false);
    auto* fader = broken->AddComponent<Vardex::DebrisFader>();
    fader->m_FadeDuration = 6.0f;
    // Each crate gets a fade material of its own, so fading one pile does not affect another. It
    // has to be transparent, as an opaque material would not show a falling alpha.
    fader->m_FadeMaterial = std::make_shared<engine::Material>("Debris", kCrate);
    fader->m_FadeMaterial->renderMode = engine::RenderMode::Transparent;
    for (int i = 0; i < 6; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Planks 0 to 3 form the two sides: odd and even choose right or left, i / 2 the lower or
        // upper row. For i = 3 the centre is {0.42, (1 - 0.5) * 0.4, 0} = {0.42, 0.2, 0}. Planks 4
        // and 5 are the bottom and the top.
        const Vector3 centre = i < 4 ? Vector3{side * 0.42f, (static_cast<float>(i / 2) - 0.5f) * 0.4f, 0.0f}
                                     : Vector3{0.0f, side * 0.42f, 0.0f};
        const Vector3 plank = i < 4 ? Vector3{0.08f, 0.38f, size} : Vector3{size, 0.08f, size};
        GameObject* piece = look.Block("Plank " + std::to_string(i + 1), &broken->GetTransform(), centre,
                                       plank, kCrate, Surface::Wood);
        auto* body = piece->AddComponent<engine::Rigidbody>();
        body->SetMass(2.0f);
        // The two vectors are the limits for a plank's push: x and z may go either way, while y is
        // positive in both, so the pieces go up and outward.
        breakable->m_DebrisFragments.emplace_back(body, Vector3{-2, 1, -2}, Vector3{2, 3, 2});
    }
    breakable->m_DestroyedVersion = broken;
    // Wakes the crate with all its parts wired. The broken child keeps its own inactive state and
    // stays hidden.
    crate->SetActive(true);
    return crate;
}

void BuildCrates(SandboxLook& look) {
    Vardex::ItemPickupRandomList loot;
    const char* items[] = {"Bandage", "9mm Rounds", "Scrap Metal", "Canned Food"};
    const int weights[] = {40, 30, 20, 10};
    for (int i = 0; i < 4; ++i) {
        if (Vardex::ItemPickup* pickup = WorldTemplate(items[i])) {
            // Item and weight are added together or not at all, which keeps the two lists in step.
            // If the bandage had no template, the weights 30, 20 and 10 would remain, so they need
            // not add up to 100.
            loot.m_Items.emplace_back(pickup);
            loot.m_Probabilities.push_back(weights[i]);
        }
    }
    Crate(look, "Crate 1", {4.5f, 0.0f, 9.0f}, loot);
    Crate(look, "Crate 2", {5.6f, 0.0f, 9.3f}, loot);
    Crate(look, "Crate 3", {5.0f, 0.9f, 9.1f}, loot);
}

GameObject* ExplosiveBarrel(SandboxLook& look, const std::string& name, const Vector3& position) {
    GameObject* barrel = GameObject::Create(name);
    barrel->SetActive(false);
    barrel->GetTransform().SetPosition(position + Vector3{0.0f, 0.6f, 0.0f});
    // The drawn cylinder is a child of its own, so the explosion can hide it while the root with
    // its charge stays active.
    GameObject* body = engine::GameObject::Create("Body", &barrel->GetTransform());
    body->AddComponent<engine::MeshFilter>()->SetMesh(Cylinder(0.32f, 1.2f));
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(look.Paint(kRed));
    // A box around the cylinder: twice the radius of 0.32 wide and as high as the mesh. Change it
    // along with the Cylinder call.
    barrel->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.64f, 1.2f, 0.64f});
    SandboxLook::MarkSurface(*barrel, Surface::Metal);
    barrel->AddComponent<engine::Rigidbody>()->SetMass(40.0f);
    auto* entity = barrel->AddComponent<Vardex::LivingEntity>();
    auto* vitals = barrel->AddComponent<Vardex::GenericVitals>();
    // Below the pistol's 25 damage, so one full hit is enough. Regeneration is off, so weaker hits
    // add up however far apart they come.
    vitals->m_MaxHealth = 20.0f;
    vitals->m_HealthRegeneration.m_Enabled = false;
    barrel->AddComponent<Vardex::Hitbox>();
    auto* charge = barrel->AddComponent<Vardex::Explosive>();
    charge->m_DetonationDelay = 0.2f;  // a neighbour's blast sets it off a moment later
    charge->m_ObjectToDisable = body;
    // Left at its defaults, while both grenades set their own radius and damage.
    BlastSettings blast;
    AddBlast(*barrel, *charge, blast);
    auto* fuse = barrel->AddComponent<BarrelFuse>();
    // The fuse needs both the barrel's health side and its charge, so it is added last and filled
    // in before the barrel wakes.
    fuse->m_Entity = entity;
    fuse->m_Charge = charge;
    barrel->SetActive(true);
    return barrel;
}

void BuildWaterBarrel(SandboxLook& look) {
    GameObject* barrel = GameObject::Create("Water Barrel");
    barrel->SetActive(false);
    barrel->GetTransform().SetPosition({8.0f, 0.6f, 12.0f});
    GameObject* body = engine::GameObject::Create("Body", &barrel->GetTransform());
    body->AddComponent<engine::MeshFilter>()->SetMesh(Cylinder(0.32f, 1.2f));
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(look.Paint(kBlue));
    barrel->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.64f, 1.2f, 0.64f});
    SandboxLook::MarkSurface(*barrel, Surface::Metal);
    auto* rigidbody = barrel->AddComponent<engine::Rigidbody>();
    rigidbody->SetMass(60.0f);
    GameObject* jet = GameObject::Create("Leak", &barrel->GetTransform());
    // No water shows until the leak is switched on. WaterBarrel gets the particle system below.
    jet->SetActive(false);
    auto* water = jet->AddComponent<engine::ParticleSystem>();
    water->rateOverTime = 60.0f;
    water->startLifetime = {0.5f, 0.8f};
    water->startSize = {0.04f, 0.08f};
    water->startColor = {{0.55f, 0.7f, 0.9f, 0.9f}, {0.75f, 0.85f, 1.0f, 0.8f}};
    water->gravityModifier = 1.0f;
    water->shape.angle = 4.0f;
    water->shape.radius = 0.02f;
    // In world space, drops that have already left keep falling on their own path when the barrel
    // rolls, instead of turning with it.
    water->simulationSpace = engine::ParticleSimulationSpace::World;
    auto* leaks = barrel->AddComponent<Vardex::WaterBarrel>();
    leaks->m_AudioSource = barrel->AddComponent<engine::AudioSource>();
    leaks->m_Rigidbody = rigidbody;
    leaks->m_WaterFX = water;
    // The body starts at 60, so the water accounts for 45 of it and a drained barrel is much
    // easier to push.
    leaks->m_MassWithoutWater = 15.0f;
    barrel->SetActive(true);
}

void BuildSupplyButton(SandboxLook& look) {
    GameObject* spawner = GameObject::Create("Supply Drop");
    spawner->SetActive(false);
    spawner->GetTransform().SetPosition({-11.0f, 1.0f, 5.0f});
    // A trigger, so the drop zone does not block the player or the things that fall through it.
    spawner->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{3.0f, 0.5f, 3.0f})->SetIsTrigger(true);
    auto* supplies = spawner->AddComponent<Vardex::ItemSpawner>();
    const char* items[] = {"9mm Rounds", "Bandage", "Frag Grenade", "Batteries"};
    // An item without a template is skipped and the others can still be dropped.
    for (const char* item : items)
        if (Vardex::ItemPickup* pickup = WorldTemplate(item)) supplies->m_ItemsToSpawn.push_back({pickup, 1});
    supplies->m_CanSpawnDelay = 8.0f;
    spawner->SetActive(true);

    GameObject* post = look.Block("Supply Button", nullptr, {-8.0f, 0.6f, 5.0f}, {0.3f, 1.2f, 0.3f},
                                  {0.85f, 0.7f, 0.1f, 1.0f}, Surface::Metal);
    auto* button = post->AddComponent<Vardex::InteractiveObject>();
    button->m_InteractionText = "Call a supply drop";
    auto* call = post->AddComponent<SupplyButton>();
    call->m_Spawner = supplies;
    // The listener is an object with its member function, so `call` has to exist as long as the
    // button does. Both sit on the same post and go together.
    button->m_InteractEvent.AddListener({call, &SupplyButton::Press});
}

}  // namespace

// Stacks loose planks in layers of five; a count of zero or less makes none. Names start at 1
// again in each call, so two piles have planks with the same names.
void AddDebrisPile(SandboxLook& look, const Vector3& centre, int count) {
    for (int i = 0; i < count; ++i) {
        // For i = 7 the plank is third in the second layer: x = 2 * 0.3 - 0.6 = 0, y = 0.3 + 0.25
        // = 0.55, and z is shifted by 0.1. The shift repeats every three planks, so the layers do
        // not line up exactly.
        const float x = static_cast<float>(i % 5) * 0.3f - 0.6f;
        const float y = 0.3f + 0.25f * static_cast<float>(i / 5);
        GameObject* plank = look.Block("Loose Plank " + std::to_string(i + 1), nullptr,
                                       centre + Vector3{x, y, 0.1f * static_cast<float>(i % 3)},
                                       {0.1f, 0.08f, 0.9f}, kCrate, Surface::Wood);
        plank->AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    }
}

SandboxLevel BuildLevel(engine::Scene& scene, SandboxLook& look) {
    (void)scene;
    // The builders depend on the item database and on `look`, not on each other, but object names
    // and coordinates are fixed, so running this twice would put a second yard inside the first.
    BuildGround(look);
    BuildLights();
    BuildArmoury(look);
    BuildDummies(look);
    BuildCrates(look);
    // Barrels 1 and 2 stand about 1.25 apart, close enough for one to set off the other after the
    // charge's short delay. Barrel 3 is on its own at the other end of the yard.
    ExplosiveBarrel(look, "Barrel 1", {-6.0f, 0.0f, 14.0f});
    ExplosiveBarrel(look, "Barrel 2", {-7.1f, 0.0f, 14.6f});
    ExplosiveBarrel(look, "Barrel 3", {6.0f, 0.0f, -8.5f});
    BuildWaterBarrel(look);
    BuildSupplyButton(look);
    return {};
}

}  // namespace Sandbox
