// Pickups and spawners: the interaction text, taking by look and by walking in, a full inventory, a
// stack that fits only in part, the swap of the held item after holding interact, and spawning.

#include <gtest/gtest.h>

#include <set>

#include "ItemsFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/ColorUtils.h"
#include "framework/items/ItemSpawner.h"

namespace Vardex::testing {
namespace {

using engine::Vector3;
using F = ItemContainerFlags;

class PickupTest : public ItemsTest {
protected:
    // A pickup of the item's world template, lying still at `position`.
    ItemPickup* Lay(std::string_view item, Vector3 position = {0, 0, 3}) {
        // The template in the database stays untouched; each call places a new copy of it, with
        // its own item.
        engine::GameObject* copy = engine::Instantiate(database->GetItemData(item)->WorldObject(), position,
                                                       engine::Quaternion::identity);
        // A kinematic body is not moved by gravity, so the pickup stays where it was put while the
        // tests step the engine.
        copy->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return copy->GetComponent<ItemPickup>();
    }
    // Destruction takes effect during an engine step, so one step is run before asking. The Ref
    // turns null once its object is destroyed, which a raw pointer cannot show. After a true
    // result the caller's pointer must not be used again.
    static bool Gone(ItemPickup* pickup) {
        engine::Ref<ItemPickup> ref = pickup;
        engine::Engine::Step(0.02f);
        return ref.Get() == nullptr;
    }
    // The messages carry their colour as hex text. Deriving it with the same converter keeps the
    // expected strings free of a hand-written code.
    static std::string Orange() { return ColorUtils::ColorToHex({0.976f, 0.6f, 0.129f, 1.0f}); }

    // As a member it subscribes before the test body runs and unsubscribes when the test object is
    // destroyed. The event is static and outlives a single test, so a listener left behind would
    // point to a dead object.
    PushedMessages messages;
};

TEST_F(PickupTest, TheInteractionTextNamesTheItemInCapitalsAndCountsAStack) {
    ItemPickup* rounds = Lay("Rounds");
    EXPECT_EQ(rounds->InteractionText(), "Take ROUNDS x 30");
    rounds->ItemInstance()->SetCurrentStackSize(5);
    // OnLoad rebuilds the text from the item the pickup holds now, so the count follows the stack
    // from 30 to 5.
    rounds->OnLoad();
    EXPECT_EQ(rounds->InteractionText(), "Take ROUNDS x 5");
    // A single item shows no count, so "x 1" never appears for the pistol.
    EXPECT_EQ(Lay("Pistol")->InteractionText(), "Take PISTOL");
}

TEST_F(PickupTest, UsingAPickupMovesItsItemIntoTheTargetContainerAndRemovesIt) {
    MakePlayer();
    ItemPickup* pistol = Lay("Pistol");
    // The item is kept in its own shared pointer because the pickup is about to be destroyed. The
    // holster must then contain this very item, not a new one of the same name.
    SaveableItemPtr item = pistol->ItemInstance();
    ASSERT_TRUE(pistol->InteractionEnabled());
    pistol->OnInteractionStart(*player);
    EXPECT_EQ(Holster()->GetPositionOfItem(item), 0);
    EXPECT_TRUE(Gone(pistol));

    ItemPickup* rounds = Lay("Rounds");
    rounds->OnInteractionStart(*player);
    EXPECT_EQ(AmmoPouch()->GetItemCount("Rounds"), 30);
    EXPECT_TRUE(Gone(rounds));
    // The messages keep the item's name as written, while the interaction text uses capitals. The
    // count is added for the stack of 30 but not for the single pistol.
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Picked up <color=" + Orange() + ">Pistol</color>",
                                        "Picked up <color=" + Orange() + ">Rounds</color> x 30"}));
}

TEST_F(PickupTest, AStackThatFitsOnlyInPartStaysInTheWorldWithTheRest) {
    MakePlayer();
    // The pouch's stack has room for 30 - 25 = 5, so of the 30 rounds lying there 25 must remain.
    inventory->AddItem("Rounds", 25, F::AmmoPouch);
    ItemPickup* rounds = Lay("Rounds");
    rounds->OnInteractionStart(*player);
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 30);
    // Gone runs a step but returns false here, so the pickup is still alive and the pointer can be
    // used in the checks that follow.
    EXPECT_FALSE(Gone(rounds)) << "25 rounds are still lying there";
    EXPECT_EQ(rounds->ItemInstance()->CurrentStackSize(), 25);
    EXPECT_EQ(rounds->InteractionText(), "Take ROUNDS x 25");
    // The message reports what was taken, 5, not the 30 that were offered or the 25 that remain.
    EXPECT_EQ(messages.texts.back(), "Picked up <color=" + Orange() + ">Rounds</color> x 5");

    // The second try moves nothing. It has to leave the stack at 25 and say that the inventory is
    // full, not announce a pickup of zero.
    rounds->OnInteractionStart(*player);
    EXPECT_EQ(messages.texts.back(), "<color=#FF0000>Inventory Full</color>");
    EXPECT_EQ(rounds->ItemInstance()->CurrentStackSize(), 25);
    EXPECT_FALSE(Gone(rounds));
}

TEST_F(PickupTest, ATriggerPickupIsTakenByWalkingIntoItNotThroughTheRay) {
    MakePlayer();
    auto* feet = player->GetGameObject().AddComponent<engine::Rigidbody>();
    // Kinematic, so the player does not fall during the steps and moves only when the test sets
    // its position.
    feet->SetIsKinematic(true);
    ItemPickup* bandages = Lay("Bandage", {0, 0, 2});
    EXPECT_FALSE(bandages->InteractionEnabled()) << "the interaction ray cannot use it";
    // At a distance of 2 the player is still outside the trigger, so this step must not hand over
    // anything. It shows that the later pickup is caused by the approach.
    engine::Engine::Step(0.02f);
    EXPECT_EQ(Backpack()->GetItemCount("Bandage"), 0);

    // The pickup will be destroyed during the steps below, so it is watched through a Ref; the raw
    // pointer would then dangle.
    engine::Ref<ItemPickup> lying = bandages;
    player->GetTransform().SetPosition({0, 0, 1.8f});  // walks into its trigger sphere
    // Several steps give physics time to report the overlap and the engine time to carry out the
    // destruction.
    for (int i = 0; i < 3; ++i) engine::Engine::Step(0.02f);
    EXPECT_EQ(Backpack()->GetItemCount("Bandage"), 2);
    EXPECT_EQ(lying.Get(), nullptr) << "taken and gone";
}

// The equipment's answer to a swap: it drops what is held and holds the new item.
struct SwapStub {
    Player* player;
    bool allow = true;
    SaveableItemPtr swappedIn;
    bool Try(const SaveableItemPtr& item) {
        // A refusal leaves both swappedIn and the player's held item as they were, so a test can
        // tell it from a swap that went through.
        if (!allow) return false;
        swappedIn = item;
        player->EquippedItem.Set(item);
        return true;
    }
};

TEST_F(PickupTest, WithAFullHolsterTheHeldItemIsSwappedOnlyAfterHoldingInteract) {
    // With a single holster slot, the pistol added next fills the target container, and another
    // pistol can only come in by a swap.
    MakePlayer(true, 1);
    auto held = Make("Pistol");
    inventory->AddItem(held, F::Hotbar);
    player->EquippedItem.Set(held);
    // The equipment is registered by address and lives on this test's stack, so it must not be
    // asked for a swap after the test body has ended.
    SwapStub equipment{player, true, nullptr};
    player->SwapItems.SetTryer({&equipment, &SwapStub::Try});

    ItemPickup* other = Lay("Pistol");
    other->SetNeedToSwap(true);  // the interaction HUD saw that this would swap
    other->OnInteractionStart(*player);
    for (int frame = 0; frame < 5; ++frame) {  // 0.5 s of holding: not yet more than the swap time
        // The step comes before the update, so each update counts the time of a frame that has
        // just passed. Five steps of 0.1 only reach the template's swapTime of 0.5.
        engine::Engine::Step(0.1f);
        other->OnInteractionUpdate(*player);
    }
    EXPECT_EQ(equipment.swappedIn, nullptr);
    // The sixth step brings the holding time to 0.6, past the 0.5 needed, and the swap is tried in
    // this update.
    engine::Engine::Step(0.1f);
    other->OnInteractionUpdate(*player);
    EXPECT_EQ(equipment.swappedIn, other->ItemInstance());
    EXPECT_TRUE(Gone(other));

    // Letting go early restarts the count.
    ItemPickup* third = Lay("Pistol");
    third->SetNeedToSwap(true);
    third->OnInteractionStart(*player);
    // 0.4 stays below the swap time, so no swap happens and the progress is above zero until the
    // interaction ends. The end has to reset it, or short presses would add up to a swap.
    engine::Engine::Step(0.4f);
    third->OnInteractionUpdate(*player);
    third->OnInteractionEnd(*player);
    EXPECT_FLOAT_EQ(third->InterractionProgress, 0.0f);
}

TEST_F(PickupTest, AFullTargetWithNothingHeldOrARefusedSwapLeavesThePickup) {
    MakePlayer(true, 1);
    inventory->AddItem(Make("Pistol"), F::Hotbar);
    ItemPickup* pistol = Lay("Pistol");
    pistol->OnInteractionStart(*player);
    // The holster is full and no item is equipped, so there is nothing to exchange and the player
    // is told that the inventory is full.
    EXPECT_EQ(messages.texts, std::vector<std::string>{"<color=#FF0000>Inventory Full</color>"});
    EXPECT_FALSE(Gone(pistol));

    player->EquippedItem.Set(Holster()->Slots()[0]->Item());
    // Now an item is held, but the equipment says no. The outcome must be the same as before: one
    // more message, and the pickup stays in the world.
    SwapStub equipment{player, false, nullptr};
    player->SwapItems.SetTryer({&equipment, &SwapStub::Try});
    pistol->OnInteractionStart(*player);
    EXPECT_EQ(messages.texts.size(), 2u);
    EXPECT_FALSE(Gone(pistol));
}

TEST_F(PickupTest, APickupOfAnUnknownItemSaysItCannotBePickedUp) {
    MakePlayer();
    ItemPickup* rocket = Lay("Pistol");
    // The pickup keeps its object and settings but has no item. Using it must log the problem and
    // return without removing it.
    rocket->SetItem(nullptr);
    engine::LogCapture log;
    rocket->OnInteractionStart(*player);
    EXPECT_TRUE(log.Contains("Item Instance is null, can't pick up anything."));
    EXPECT_FALSE(Gone(rocket));
}

TEST_F(PickupTest, ACopyOfALivePickupStartsFromTheConfiguredTextWithOneTrigger) {
    ItemPickup* bandages = Lay("Bandage");
    // The live pickup now differs from its configured count of 2. If the copy took over the
    // running state, its text would end in x 4.
    bandages->ItemInstance()->SetCurrentStackSize(4);
    bandages->OnLoad();
    ItemPickup* copy = engine::Instantiate(bandages, Vector3{5, 0, 0}, engine::Quaternion::identity);
    EXPECT_EQ(copy->InteractionText(), "Take BANDAGE x 2") << "a fresh item of the configured count";
    EXPECT_NE(copy->ItemInstance(), bandages->ItemInstance());
    int triggers = 0;
    // Only spheres marked as triggers add to the sum. A copy that kept the source's trigger sphere
    // and also made its own would give 2, and the player could set off the same pickup twice.
    for (const auto& component : copy->GetGameObject().Components())
        if (auto* sphere = dynamic_cast<engine::SphereCollider*>(component.get()))
            triggers += sphere->IsTrigger();
    EXPECT_EQ(triggers, 1);
}

TEST_F(PickupTest, AnInteractiveObjectTellsItsSceneEventWhenItIsUsed) {
    MakePlayer();
    auto* lever = engine::GameObject::Create("Lever")->AddComponent<InteractiveObject>();
    int pulled = 0;
    lever->m_InteractEvent.AddListener([n = &pulled] { ++*n; });
    // Looking at the object and holding interact must not fire the event. It belongs to the start
    // of an interaction, so one use counts as one pull.
    lever->OnRaycastStart(*player);
    lever->OnInteractionUpdate(*player);
    EXPECT_EQ(pulled, 0);
    lever->OnInteractionStart(*player);
    EXPECT_EQ(pulled, 1);
}

// The spawner stands at x = 10, away from the origin, with a trigger box of 2 by 0.5 by 2 as its
// spawn area. Its three entries use the world templates of the test database.
class SpawnerTest : public ItemsTest {
protected:
    ItemSpawner* MakeSpawner(ItemSpawner::ItemSpawnSuccesion order) {
        engine::GameObject* root = engine::GameObject::Create("Spawner");
        root->GetTransform().SetPosition({10, 0, 0});
        root->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{2, 0.5f, 2})->SetIsTrigger(true);
        auto* spawner = root->AddComponent<ItemSpawner>();
        spawner->m_SpawnType = order;
        // Each entry has a count of 2. The in-order mode uses it as the number of repeats, while
        // the random test below still gets one pickup per entry.
        for (const char* item : {"Pistol", "Rounds", "Bandage"})
            spawner->m_ItemsToSpawn.push_back(
                {database->GetItemData(item)->WorldObject()->GetComponent<ItemPickup>(), 2});
        return spawner;
    }
    static void Run(float seconds) {
        // The time is summed in floats, so rounding can add one step more than expected. The tests
        // therefore leave a margin around the delays they check.
        for (float t = 0; t < seconds; t += 0.05f) engine::Engine::Step(0.05f);
    }
    static std::vector<ItemPickup*> Pickups() { return engine::FindObjectsByType<ItemPickup>(); }
};

TEST_F(SpawnerTest, ASpawnerAskedForMoreThanItHasSpawnsAtMostOnePerEntryInsideItsBox) {
    engine::Random::InitState(11);
    ItemSpawner* spawner = MakeSpawner(ItemSpawner::ItemSpawnSuccesion::Random);
    // Asking for 5 with three entries gives 3, because random order uses an entry at most once per
    // call. The request must end there and not keep looking for unused entries.
    spawner->SpawnItems(5);
    EXPECT_TRUE(Pickups().empty()) << "the first waits m_InitialItemSpawnDelay";
    Run(1.0f);
    const std::vector<ItemPickup*> spawned = Pickups();
    ASSERT_EQ(spawned.size(), 3u);
    std::set<std::string> names;
    for (ItemPickup* pickup : spawned) {
        names.insert(pickup->m_Item);
        const Vector3 p = pickup->GetTransform().Position();
        // The box is 2 wide around x = 10 and z = 0, which gives 9 to 11 and -1 to 1. The bounds
        // would miss a spawner that forgot to add its own position.
        EXPECT_TRUE(p.x >= 9.0f && p.x <= 11.0f && p.z >= -1.0f && p.z <= 1.0f) << "inside the box";
    }
    EXPECT_EQ(names, (std::set<std::string>{"Pistol", "Rounds", "Bandage"}));
}

TEST_F(SpawnerTest, InOrderRepeatsEntriesUpToTheCountThenCoolsDownOrStopsForGood) {
    ItemSpawner* spawner = MakeSpawner(ItemSpawner::ItemSpawnSuccesion::InOrder);
    spawner->m_CanSpawnDelay = 5.0f;
    // Far longer than the test runs, so no pickup disappears by itself and the counts show only
    // what was spawned.
    spawner->m_ItemDestroyDelay = 100.0f;
    spawner->SpawnItems(3);
    Run(1.0f);
    std::vector<std::string> names;
    for (ItemPickup* pickup : Pickups()) names.push_back(pickup->m_Item);
    // The first entry is used up to its count of 2 before the next one begins, so 3 pickups are
    // two pistols and one of the rounds.
    EXPECT_EQ(names, (std::vector<std::string>{"Pistol", "Pistol", "Rounds"}));

    // About 1 s has passed since the first request and the cooldown is 5 s, so this one is
    // ignored. It is not queued either: the count after the cooldown grows by 1, not by 4.
    spawner->SpawnItems(3);
    Run(1.0f);
    EXPECT_EQ(Pickups().size(), 3u) << "still cooling down";
    Run(4.0f);
    // The flag is set after the spawner has already been used. It takes effect with the next
    // successful spawn, which is still allowed because about 6 s have passed.
    spawner->OneTimeSpawn = true;
    spawner->SpawnItems(1);
    Run(1.0f);
    EXPECT_EQ(Pickups().size(), 4u);
    EXPECT_FALSE(spawner->CanSpawn());
    // Together with the second before it, this is longer than the 5 s cooldown. A normal spawner
    // would be ready again, so the refusal below comes from the one-time flag.
    Run(5.0f);
    spawner->SpawnItems(1);
    Run(1.0f);
    EXPECT_EQ(Pickups().size(), 4u) << "a one-time spawner is done";
}

TEST_F(SpawnerTest, SpawnedPickupsDestroyThemselvesAfterTheirDelay) {
    ItemSpawner* spawner = MakeSpawner(ItemSpawner::ItemSpawnSuccesion::InOrder);
    // The pickup is present after 1 s and gone after 3 s. The delay of 2 s lies between the two
    // checks with room for the short wait before the first spawn.
    spawner->m_ItemDestroyDelay = 2.0f;
    spawner->SpawnItems(1);
    Run(1.0f);
    EXPECT_EQ(Pickups().size(), 1u);
    Run(2.0f);
    EXPECT_TRUE(Pickups().empty());
}

}  // namespace
}  // namespace Vardex::testing
