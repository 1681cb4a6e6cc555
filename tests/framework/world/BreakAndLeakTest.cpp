// Breakables and barrels: a crate that breaks once into debris that fades away, and a barrel that leaks
// itself empty and light.

#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "framework/world/DebrisFader.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/WaterBarrel.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector3;

// Each test builds its crate or barrel by hand, deals damage through direct calls and moves time
// only with explicit engine steps. What a hit does at once can therefore be checked apart from
// what happens on the next step. Objects expected to vanish are watched through handles that turn
// null, since the raw component pointers are dead by then.
class BreakAndLeakTest : public testing::WorldTest {
protected:
    // A crate at (0, 5, 0) with two loot templates and, unless bare, a broken version of two pieces.
    DestructibleObject* MakeCrate(float health, bool withDebris) {
        GameObject* crate = GameObject::Create("Crate");
        crate->GetTransform().SetPosition({0, 5, 0});
        auto* destructible = crate->AddComponent<DestructibleObject>();
        destructible->m_InitialHealth = health;
        // Only the fourth slot is set, and it is the one a Stab hit meets, so Stab loses half its
        // force while a plain Hit lands in full.
        destructible->m_DamageResistance = {0, 0, 0, 0.5f, 0};
        destructible->m_LootSpawnOffset = {0, 1, 0};
        // Both entries point at the same template, so the outcome is the same whichever one the
        // even weights pick.
        destructible->m_AllPossibleLoot.m_Items = {m_Loot.Root()->GetComponent<ItemPickup>(),
                                                   m_Loot.Root()->GetComponent<ItemPickup>()};
        destructible->m_AllPossibleLoot.m_Probabilities = {50, 50};
        if (!withDebris) return destructible;
        GameObject* broken = GameObject::Create("Broken", &crate->GetTransform());
        broken->SetActive(false);
        // The pieces sit one unit either side of the crate's centre and at its height, so a push
        // out from the centre is purely along x.
        for (const float x : {-1.0f, 1.0f}) {
            GameObject* piece = GameObject::Create("Plank", &broken->GetTransform());
            piece->GetTransform().SetPosition({x, 5, 0});
            piece->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{0.2f, 0.2f, 0.2f});
            piece->AddComponent<engine::MeshRenderer>();
            destructible->m_DebrisFragments.emplace_back(FloatingBody(*piece), Vector3::zero, Vector3::zero);
        }
        auto* fader = broken->AddComponent<DebrisFader>();
        fader->m_FadeDuration = 1.0f;
        fader->m_FadeMaterial = std::make_shared<engine::Material>("Planks");
        destructible->m_DestroyedVersion = broken;
        return destructible;
    }
    // Only spawned pickups count: the template in m_Loot also carries an ItemPickup, yet one break
    // is expected to give exactly 1.
    static int LootCount() { return static_cast<int>(engine::FindObjectsByType<ItemPickup>().size()); }
    static HealthEventData Hit(float delta, DamageType type = DamageType::Hit) {
        return HealthEventData(delta, type, {0, 5, 0}, {0, 0, 1}, 8.0f, Vector3::zero);
    }

    // A fixture member, because the crates hold raw pointers into its root and need it to live as
    // long as the test.
    engine::Prefab m_Loot{"Bandage", [](GameObject& root) { root.AddComponent<ItemPickup>(); }};
};

// Traces health through two hits: 100 - 30 = 70, then 70 - 20 * (1 - 0.5) = 60. The sign of the
// delta does not matter, only its size.
TEST_F(BreakAndLeakTest, EveryHitTakesHealthHealingIncludedLessTheResistanceToItsKind) {
    DestructibleObject* crate = MakeCrate(100, false);
    crate->TakeDamage(Hit(+30));
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 70.0f) << "a heal damages too";
    crate->TakeDamage(Hit(-20, DamageType::Stab));
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 60.0f) << "half resisted";
    EXPECT_EQ(crate->GetEntity(), nullptr);
}

TEST_F(BreakAndLeakTest, ACrateBreaksOnceIntoDebrisThatFadesAway) {
    DestructibleObject* crate = MakeCrate(10, true);
    // Taken before the break, because the crate pointer must not be used once the step below has
    // destroyed its object.
    engine::Ref<GameObject> whole = &crate->GetGameObject();
    engine::Ref<GameObject> broken = crate->m_DestroyedVersion;
    engine::Engine::Step(0.02f);

    crate->TakeDamage(Hit(-50));
    crate->TakeDamage(Hit(-50));  // the same frame: pellets, a blast touching several colliders
    // No step runs between the three calls, so the crate object still exists and only its
    // destroyed state can stop a second break.
    crate->DestroyObject(Hit(-50));
    EXPECT_TRUE(crate->IsDestroyed());
    EXPECT_EQ(LootCount(), 1) << "loot once";
    const auto loot = engine::FindObjectsByType<ItemPickup>();
    // The crate's position (0, 5, 0) plus the loot offset (0, 1, 0).
    EXPECT_EQ(loot[0]->GetTransform().Position(), (Vector3{0, 6, 0}));
    // The debris starts as a child of the crate and would be destroyed with it if it stayed there.
    // This crate has no parent, so the new parent is null.
    EXPECT_EQ(broken->GetTransform().Parent(), nullptr) << "moved to the crate's parent";
    EXPECT_TRUE(broken->ActiveSelf());
    engine::Engine::Step(0.02f);
    EXPECT_EQ(whole.Get(), nullptr);
    // Impulse 8 / 2 along the hit direction, down, and out from the centre, once.
    for (engine::Rigidbody* piece : broken->GetComponentsInChildren<engine::Rigidbody>()) {
        // The piece at x = -1 should move at (-4, -4, 4) and the other at (4, -4, 4). A push
        // applied twice would double these, so this also proves that the repeated hits added
        // nothing.
        const float side = piece->GetTransform().Position().x < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR((piece->Velocity() - 4.0f * Vector3{side, -1, 1}).Magnitude(), 0.0f, 0.1f);
    }

    auto* fader = broken->GetComponent<DebrisFader>();
    // A weak pointer, so that the test does not itself keep the material alive and spoil the
    // expiry check at the end.
    std::weak_ptr<engine::Material> copy = fader->SharedMaterial();
    ASSERT_FALSE(copy.expired());
    // The fade works on a clone, which leaves the assigned material untouched. Every renderer
    // shares that one clone, so a single alpha value fades all the pieces.
    EXPECT_EQ(copy.lock()->name, "Planks - Clone");
    for (auto* renderer : broken->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_EQ(renderer->SharedMaterial(), copy.lock());
    // With the earlier 0.02 step, about 0.52 of the 1 second fade has passed; the next 0.6 seconds
    // carry it beyond the end.
    engine::Engine::StepSeconds(0.5f, 0.02f);
    EXPECT_NEAR(copy.lock()->color.a, 0.5f, 0.05f) << "half way down the ease";
    engine::Engine::StepSeconds(0.6f, 0.02f);
    EXPECT_EQ(broken.Get(), nullptr);
    EXPECT_TRUE(copy.expired()) << "the faded copy goes with the debris";
}

// m_DestroyedVersion stays null here. Loot appears within the damage call itself, while the crate
// goes only on the following step.
TEST_F(BreakAndLeakTest, ACrateWithoutABrokenVersionStillLeavesLootAndGoes) {
    DestructibleObject* crate = MakeCrate(10, false);
    engine::Ref<GameObject> whole = &crate->GetGameObject();
    crate->TakeDamage(Hit(-50));
    EXPECT_EQ(LootCount(), 1);
    engine::Engine::Step(0.02f);
    EXPECT_EQ(whole.Get(), nullptr);
}

TEST_F(BreakAndLeakTest, ABarrelLeaksItselfEmptyAndLightAndThenStops) {
    engine::Prefab jet{"Jet", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); }};
    GameObject* object = GameObject::Create("Barrel");
    auto* barrel = object->AddComponent<WaterBarrel>();
    barrel->m_Rigidbody = FloatingBody(*object, 25.0f);
    barrel->m_AudioSource = object->AddComponent<engine::AudioSource>();
    barrel->m_WaterFX = jet.Root()->GetComponent<engine::ParticleSystem>();
    object->SetActive(false);
    object->SetActive(true);  // wakes again with its body and template in place
    engine::Engine::Step(0.02f);

    barrel->TakeDamage(HealthEventData(-10.0f));
    EXPECT_TRUE(barrel->WaterLeaks().empty()) << "no point or direction: no hole";
    // The hit comes from the +x side and travels towards -x, so the jet must face the opposite
    // way, (1, 0, 0).
    barrel->TakeDamage(HealthEventData(-10.0f, {0.5f, 0, 0}, {-1, 0, 0}, 1.0f));
    barrel->TakeDamage(HealthEventData(-10.0f, {-0.5f, 0, 0}, {1, 0, 0}, 1.0f));
    ASSERT_EQ(barrel->WaterLeaks().size(), 2u);
    EXPECT_EQ(barrel->WaterLeaks()[0]->GetTransform().Parent(), &object->GetTransform());
    EXPECT_NEAR((barrel->WaterLeaks()[0]->GetTransform().Forward() - Vector3{1, 0, 0}).Magnitude(), 0.0f,
                1e-4f)
        << "facing out of the hole";

    // Two holes together drain 2 units a second from a full 10, so 2.5 seconds leave 5. The mass
    // is 15 for the empty barrel plus 10 for a full load of water, hence 15 + 10 * 0.5 = 20.
    engine::Engine::StepSeconds(2.5f, 0.05f);
    EXPECT_NEAR(barrel->CurrentWaterQuantity(), 5.0f, 0.06f);
    EXPECT_NEAR(barrel->m_Rigidbody->Mass(), 20.0f, 0.05f) << "half the water, half the water's weight";
    EXPECT_NEAR(barrel->WaterLeaks()[0]->startSpeedMultiplier, 1.0f, 0.02f);
    // Steps of 0.07 do not divide the remaining 2.5 seconds evenly, so the last draining step
    // overshoots. The exact comparisons below then hold only if water and mass are clamped at
    // their limits.
    engine::Engine::StepSeconds(2.6f, 0.07f);
    EXPECT_EQ(barrel->CurrentWaterQuantity(), 0.0f) << "empty after 5 seconds, and not below";
    EXPECT_EQ(barrel->m_Rigidbody->Mass(), 15.0f) << "no lighter than the empty barrel";
    for (const auto& leak : barrel->WaterLeaks()) EXPECT_FALSE(leak->IsEmitting());
    EXPECT_FALSE(barrel->m_AudioSource->IsPlaying());
    barrel->TakeDamage(HealthEventData(-10.0f, {0, 0.5f, 0}, {0, -1, 0}, 1.0f));
    EXPECT_EQ(barrel->WaterLeaks().size(), 2u) << "an empty barrel springs no leak";
}

TEST_F(BreakAndLeakTest, ABarrelWithoutWaterNeverLeaks) {
    GameObject* object = GameObject::Create("Barrel");
    // Switched off before the component is added, so the barrel first wakes with its body and its
    // zero quantity already set.
    object->SetActive(false);
    auto* barrel = object->AddComponent<WaterBarrel>();
    barrel->m_Rigidbody = FloatingBody(*object, 25.0f);
    barrel->m_WaterQuantity = 0.0f;
    object->SetActive(true);
    // The same hit opens a hole in a filled barrel, so the missing leak can only come from the
    // lack of water.
    barrel->TakeDamage(HealthEventData(-10.0f, {0.5f, 0, 0}, {-1, 0, 0}, 1.0f));
    engine::Engine::StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(barrel->WaterLeaks().empty());
    EXPECT_EQ(barrel->m_Rigidbody->Mass(), 25.0f) << "0/0 would make the mass NaN";
}

}  // namespace
}  // namespace Vardex
