// The entity and player buses: every member with its starting value, the owner lookup of the component
// bases, and what the entity does before its first frame.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "framework/core/FPEquipmentComponent.h"
#include "framework/core/Hitbox.h"
#include "framework/core/Player.h"
#include "framework/core/PlayerComponent.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Adds nothing to the engine fixture; it gives these tests a group name of their own.
class EntityBusTest : public engine::testing::EngineTest {};

// One table row: a name to print on failure and a check that returns true when the member starts
// as it should. The check takes the player by non-const reference because some rows have to send a
// message or try an attempt to learn the answer.
struct Member {
    const char* name;
    std::function<bool(Player&)> startsAsSpecified;
};

// A zero-argument attempt goes through with nothing installed; an argument-carrying one is refused.
template <class A, class... Args>
bool RefusedWithoutTryer(A& attempt, const Args&... args) {
    // Negated so that a refusal counts as a pass, in line with the table's rule that true means
    // correct.
    return !attempt.Try(args...);
}

TEST_F(EntityBusTest, EveryMemberOfBothBusesStartsAsSpecified) {
    Player* p = GameObject::Create("Player")->AddComponent<Player>();
    // Must outlive the table, since the ChangeHealth row captures it by reference; it is used
    // again for the plain entity at the end.
    const HealthEventData damage(-10.0f);
    // The rows run in order on one and the same player, and some of them act on it. A new row that
    // changes state must not disturb what a later row reads.
    const std::vector<Member> members = {
        // LivingEntity
        {"Health",
         [](Player& b) { return b.Health.Get() == 100.0f && b.Health.GetPreviousValue() == 100.0f; }},
        {"ChangeHealth", [&](Player& b) { return RefusedWithoutTryer(b.ChangeHealth, damage); }},
        {"IsGrounded", [](Player& b) { return b.IsGrounded.Get(); }},
        {"Velocity", [](Player& b) { return b.Velocity.Get() == Vector3::zero; }},
        {"LookDirection", [](Player& b) { return b.LookDirection.Get() == Vector3::zero; }},
        {"FallImpact",
         [](Player& b) {
             // There is no value to read back, so the row only shows that sending without
             // listeners goes through.
             b.FallImpact.Send(3.0f);
             return true;
         }},
        {"Death",
         [](Player& b) {
             b.Death.Send();
             // Still zero after the send, because the test runs no Step before it that would move
             // the clock.
             return b.Death.LastCallTime() == 0.0f;
         }},
        {"Respawn",
         [](Player& b) {
             b.Respawn.Send();
             return b.Respawn.LastCallTime() == 0.0f;
         }},
        {"Hitboxes", [](Player& b) { return b.Hitboxes.empty(); }},
        {"m_AudioSource", [](Player& b) { return b.AudioSource() == nullptr; }},
        {"m_Animator", [](Player& b) { return b.Animator() == nullptr; }},
        {"m_Inventory", [](Player& b) { return b.Inventory<engine::Component>() == nullptr; }},
        // Player
        {"MovementSpeedFactor", [](Player& b) { return b.MovementSpeedFactor.Get() == 1.0f; }},
        {"MoveCycle", [](Player& b) { return b.MoveCycle.Get() == 0.0f; }},
        {"MoveCycleEnded", [](Player& b) { return b.MoveCycleEnded.LastCallTime() == 0.0f; }},
        {"RaycastData", [](Player& b) { return b.RaycastData.Get() == nullptr; }},
        {"WantsToInteract", [](Player& b) { return !b.WantsToInteract.Get(); }},
        {"ObjectInProximity", [](Player& b) { return !b.ObjectInProximity.Get(); }},
        {"Pause", [](Player& b) { return !b.Pause.Active(); }},
        {"ViewLocked", [](Player& b) { return !b.ViewLocked.Get(); }},
        {"Stamina", [](Player& b) { return b.Stamina.Get() == 100.0f; }},
        {"MoveInput", [](Player& b) { return b.MoveInput.Get() == Vector2::zero; }},
        {"LookInput", [](Player& b) { return b.LookInput.Get() == Vector2::zero; }},
        {"ScrollValue", [](Player& b) { return b.ScrollValue.Get() == 0.0f; }},
        {"EquippedItem", [](Player& b) { return b.EquippedItem.Get() == nullptr; }},
        // EquipmentItem is only declared in this module: compare the handle itself with an empty one.
        {"ActiveEquipmentItem",
         [](Player& b) {
             // A default handle supplies the bytes to expect. Comparing raw memory asks nothing of
             // the handle that might need the full EquipmentItem type, but it relies on empty
             // handles sharing one byte pattern.
             const engine::Ref<EquipmentItem> none;
             return std::memcmp(&b.ActiveEquipmentItem.Get(), &none, sizeof none) == 0;
         }},
        {"EquipItem",
         [](Player& b) { return RefusedWithoutTryer(b.EquipItem, std::shared_ptr<SaveableItem>(), true); }},
        {"DestroyEquippedItem", [](Player& b) { return RefusedWithoutTryer(b.DestroyEquippedItem, 1.0f); }},
        {"SwapItems",
         [](Player& b) { return RefusedWithoutTryer(b.SwapItems, std::shared_ptr<SaveableItem>()); }},
        {"ItemIsSwappable",
         [](Player& b) { return RefusedWithoutTryer(b.ItemIsSwappable, std::shared_ptr<SaveableItem>()); }},
        {"UseOnce", [](Player& b) { return b.UseOnce.Try() && b.UseOnce.LastExecutionTime() == 0.0f; }},
        {"UseContinuously", [](Player& b) { return b.UseContinuously.Try(); }},
        {"ChangeFireMode", [](Player& b) { return b.ChangeFireMode.Try(); }},
        {"ChangeArms", [](Player& b) { return b.ChangeArms.Try(); }},
        {"Walk", [](Player& b) { return !b.Walk.Active(); }},
        {"Run", [](Player& b) { return !b.Run.Active(); }},
        {"Crouch", [](Player& b) { return !b.Crouch.Active(); }},
        {"Jump", [](Player& b) { return !b.Jump.Active(); }},
        {"Aim", [](Player& b) { return !b.Aim.Active(); }},
        {"Reload", [](Player& b) { return !b.Reload.Active(); }},
        {"Healing", [](Player& b) { return !b.Healing.Active(); }},
        {"Swimming", [](Player& b) { return !b.Swimming.Active(); }},
        {"OnLadder", [](Player& b) { return !b.OnLadder.Active(); }},
        {"m_Camera", [](Player& b) { return b.Camera<engine::Behaviour>() == nullptr; }},
    };
    // Expected rather than asserted, so one wrong member does not hide the ones after it.
    for (const Member& m : members) EXPECT_TRUE(m.startsAsSpecified(*p)) << m.name;
    // A plain entity carries the same first members with the same values.
    LivingEntity* e = GameObject::Create("Zombie")->AddComponent<LivingEntity>();
    EXPECT_EQ(e->Health.Get(), 100.0f);
    EXPECT_TRUE(e->IsGrounded.Get());
    EXPECT_FALSE(e->ChangeHealth.Try(damage));
}

// Counts how often the entity starts it; the owner lookups under test come from the base class.
class Probe : public PlayerComponent {
public:
    int starts = 0;
    void OnEntityStart() override { ++starts; }
};

TEST_F(EntityBusTest, ComponentsFindTheirOwnerOnTheirObjectThenInTheParents) {
    GameObject* root = GameObject::Create("Player");
    GameObject* arm = GameObject::Create("Arm", &root->GetTransform());
    // Added before any entity exists, so that the first lookup has to fail. Were that failure
    // cached, the player added next would never be found.
    Probe* onArm = arm->AddComponent<Probe>();
    EXPECT_EQ(onArm->Entity(), nullptr) << "nothing yet, and nothing is remembered";

    Player* player = root->AddComponent<Player>();
    EXPECT_EQ(onArm->Entity(), player);
    EXPECT_EQ(onArm->Player(), player);

    // An entity on the component's own object wins over the one above.
    LivingEntity* own = arm->AddComponent<LivingEntity>();
    // A new probe has no cached owner, so it searches from its own object and finds the entity
    // there. The older probe found the player earlier and keeps it, so two probes on one object
    // can report different owners.
    EXPECT_EQ(arm->AddComponent<Probe>()->Entity(), own);
    EXPECT_EQ(onArm->Entity(), player) << "the cached owner is kept while it lives";

    // Immediate destruction makes the cached owner dead without a Step, so the very next call has
    // to search again.
    engine::DestroyImmediate(player);
    EXPECT_EQ(onArm->Entity(), own) << "a destroyed owner is looked up again";
    // The owner is now a plain LivingEntity, so asking for it as a Player gives null while
    // Entity() still answers.
    EXPECT_EQ(onArm->Player(), nullptr);
}

TEST_F(EntityBusTest, EquipmentComponentsKeepTheHandlerTheyAreGiven) {
    GameObject* root = GameObject::Create("Player");
    root->AddComponent<Player>();
    // A bare Behaviour serves as the handler, as the accessor is told the type to return.
    auto* handler = root->AddComponent<engine::Behaviour>();
    auto* item = GameObject::Create("Rifle", &root->GetTransform())->AddComponent<FPEquipmentComponent>();
    // The parent already carries a handler, yet the answer is null: unlike the player, the handler
    // is not searched for and is known only after Initialize.
    EXPECT_EQ(item->EHandler<engine::Behaviour>(), nullptr);
    item->Initialize(*handler);
    EXPECT_EQ(item->EHandler<engine::Behaviour>(), handler);
    EXPECT_EQ(item->Player(), root->GetComponent<Player>());
}

TEST_F(EntityBusTest, StartCollectsActiveHitboxesAndStartsEveryComponentBelow) {
    GameObject* root = GameObject::Create("Zombie");
    auto* entity = root->AddComponent<LivingEntity>();
    GameObject* head = GameObject::Create("Head", &root->GetTransform());
    head->AddComponent<Hitbox>();
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->AddComponent<Hitbox>();
    Probe* sleeping = hidden->AddComponent<Probe>();
    // Switched off after its components were added but before the first Step, so the entity finds
    // the object inactive when it starts.
    hidden->SetActive(false);
    Probe* awake = head->AddComponent<Probe>();

    // The first Step runs the entity's start, which does both jobs: it gathers the hitboxes and
    // calls OnEntityStart on the components below. The two treat inactive objects differently, as
    // the checks show.
    engine::Engine::Step();
    // Asserted because the next line reads element 0.
    ASSERT_EQ(entity->Hitboxes.size(), 1u) << "inactive hitboxes are left out";
    EXPECT_EQ(entity->Hitboxes[0].Get(), head->GetComponent<Hitbox>());
    EXPECT_EQ(awake->starts, 1);
    EXPECT_EQ(sleeping->starts, 1) << "inactive components are started too";
    // A second frame must not start the components again, so the count stays at 1.
    engine::Engine::Step();
    EXPECT_EQ(awake->starts, 1);
}

}  // namespace
}  // namespace Vardex
