// The inventory: queries across containers by flag, attached containers, the one change message, drops
// into the world (against a wall and in the open) and what is dropped when the entity dies.

#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Vardex::testing {
namespace {

using engine::Vector3;
using F = ItemContainerFlags;
using InventoryTest = ItemsTest;

std::vector<ItemPickup*> Pickups() {
    return engine::FindObjectsByType<ItemPickup>();
}

// The fixture builds the containers in the order holster, pouch, backpack, and the queries below
// depend on that order as much as on the flags.
TEST_F(InventoryTest, QueriesWalkTheContainersThatMatchTheFlags) {
    MakePlayer();
    EXPECT_EQ(player->Inventory(), inventory) << "the inventory sets itself on its entity's bus";
    EXPECT_EQ(inventory->Containers().size(), 3u);
    EXPECT_EQ(inventory->GetContainerWithFlags(F::Storage), Backpack());
    // With two flags set, either one is enough for a match. The pouch is returned because it was
    // built before the backpack, although Storage is written first here.
    EXPECT_EQ(inventory->GetContainerWithFlags(F::Storage | F::AmmoPouch), AmmoPouch());
    EXPECT_FALSE(inventory->HasContainerWithFlags(F::External));
    EXPECT_EQ(inventory->GetContainerWithName("Wallet"), nullptr);

    EXPECT_EQ(inventory->AddItem("Rounds", 12, F::AmmoPouch), 12);
    // The backpack has three free slots, yet one call by name adds a single full stack: of the 40
    // asked for, 30 go in and the return value says so. Callers have to compare the result with
    // what they asked for.
    EXPECT_EQ(inventory->AddItem("Rounds", 40, F::Storage), 30) << "only the first matching container";
    EXPECT_EQ(inventory->AddItem("Rounds", 5, F::External), 0);
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 42) << "counted over all containers";

    EXPECT_EQ(inventory->RemoveItems("Rounds", 20, F::AmmoPouch), 12) << "the backpack is not asked";
    // The pouch was emptied by the call above, so the 20 come out of the backpack's 30 and leave
    // 10. With several flags the removal goes on to the next matching container, unlike an add by
    // name.
    EXPECT_EQ(inventory->RemoveItems("Rounds", 20, F::AmmoPouch | F::Storage), 20);
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 10);
}

// This overload takes an existing item and may spread it over several containers. It returns true
// only when nothing is left over; otherwise the item keeps the remainder as its stack.
TEST_F(InventoryTest, WhatOneContainerCannotTakeGoesOnToTheNextMatchingOne) {
    MakePlayer();
    // The pouch's stack now has room for 5 more, which is what forces the split of the 30 below.
    // The pouch's second slot stays empty: the stack is topped up and the rest moves on.
    inventory->AddItem("Rounds", 25, F::AmmoPouch);
    auto pickedUp = Make("Rounds", 30);
    EXPECT_TRUE(inventory->AddItem(pickedUp, F::AmmoPouch | F::Storage))
        << "5 to the pouch, 25 to the backpack";
    EXPECT_EQ(AmmoPouch()->GetItemCount("Rounds"), 30);
    EXPECT_EQ(Backpack()->GetItemCount("Rounds"), 25);

    // The pouch's stack is at 30 and the backpack's at 25, so 5 of these go to the backpack. The
    // total becomes 30 + 30 = 60.
    auto more = Make("Rounds", 30);
    EXPECT_FALSE(inventory->AddItem(more, F::AmmoPouch | F::Storage));
    EXPECT_EQ(more->CurrentStackSize(), 25) << "5 fitted; the rest stays with the item";
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 60);
    // A null item is refused with false instead of being dereferenced.
    EXPECT_FALSE(inventory->AddItem(SaveableItemPtr{}, F::Storage));
}

TEST_F(InventoryTest, SlotsAreFoundInTheBuiltContainersAndAttachedOnesAreCountedAndHeard) {
    MakePlayer();
    int changes = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&changes};
    // A listener is a pair of object and member function, and the same pair is needed to remove
    // it. The counter lives on this test's stack, which is gone before TearDown runs, so it is
    // removed by hand at the end.
    inventory->ContainerChanged.AddListener({&counter, &Counter::On});

    auto pistol = Make("Pistol");
    EXPECT_TRUE(inventory->AddItem(pistol, F::Hotbar));
    EXPECT_EQ(inventory->GetItemSlot(pistol), (*Holster())[0]);
    EXPECT_EQ(changes, 1);

    auto crate = ItemContainer::Create("Crate", 2, nullptr, F::External);
    inventory->AddContainer(crate, true);
    // The second call with the same crate must change nothing. A duplicate entry would raise the
    // container count to 5 and count the crate's items twice.
    inventory->AddContainer(crate, true);
    EXPECT_EQ(inventory->Containers().size(), 4u) << "attached once";
    auto knife = Make("Knife");
    // The knife goes straight into the crate, past the inventory. The inventory still reports one
    // change, so it listens to the attached container itself, and once despite the double attach.
    crate->AddItem(knife);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(inventory->GetItemSlot(knife), nullptr) << "only the built containers are searched";
    EXPECT_EQ(inventory->GetItemCount("Knife"), 1);
    // Removal reaches attached containers although the slot lookup does not. It also sends the
    // third change message, which the check further down relies on.
    EXPECT_TRUE(inventory->RemoveItem(knife));

    // False detaches the crate: the inventory stops listening and the crate leaves the list. The
    // crate itself lives on through the pointer held here and still accepts items.
    inventory->AddContainer(crate, false);
    crate->AddItem(Make("Knife"));
    EXPECT_EQ(changes, 3) << "the removal above counted; the detached crate is no longer heard";
    EXPECT_EQ(inventory->Containers().size(), 3u);
    inventory->ContainerChanged.RemoveListener({&counter, &Counter::On});
}

TEST_F(InventoryTest, ADropInTheOpenThrowsThePickupForwardAndItCarriesTheVeryItem) {
    MakePlayer();
    player->LookDirection.Set(Vector3::forward);
    auto pistol = Make("Pistol");
    // Current becomes 5 while the default stays 12. A pickup that made a new item from the
    // definition would show 12, so this value tells the two apart.
    pistol->GetProperty("Ammo")->SetValue({5.0f, 12.0f});
    inventory->AddItem(pistol, F::Hotbar);

    // True asks for the item to be taken out of its container first, and the drop fails if none
    // holds it. With false, as in the tests below, an item that was never in the inventory can be
    // dropped.
    EXPECT_TRUE(inventory->TryDropItem(pistol, true));
    EXPECT_EQ(inventory->GetItemCount("Pistol"), 0);
    ASSERT_EQ(Pickups().size(), 1u);
    ItemPickup* dropped = Pickups()[0];
    EXPECT_EQ(dropped->ItemInstance(), pistol) << "its five rounds travel with it";
    EXPECT_EQ(dropped->InteractionText(), "Take PISTOL");
    // The entity stands at the origin and looks along +z, so the pickup starts 0.8 in front of it.
    // Comparing the squared distance with 1e-6 allows an error of 0.001.
    EXPECT_TRUE((dropped->GetTransform().Position() - Vector3{0, 0, 0.8f}).SqrMagnitude() < 1e-6f);
    auto* body = dropped->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_GT(body->Velocity().z, 7.9f);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(collider, dropped->GetComponent<engine::Collider>()))
        << "the dropper does not trip over what it dropped";

    EXPECT_FALSE(inventory->TryDropItem(pistol, true)) << "no container holds it any more";
    EXPECT_FALSE(inventory->TryDropItem(Make("Knife"), false)) << "a knife has no world template";
    EXPECT_FALSE(inventory->TryDropItem(nullptr, false));
}

TEST_F(InventoryTest, ADropInFrontOfAWallLandsBehindTheEntityUnspun) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 0, 0.5f});
    // The box is 0.1 deep around z = 0.5, so it fills 0.45 to 0.55 and stands between the entity
    // and the usual drop point at 0.8.
    wall->AddComponent<engine::BoxCollider>(Vector3::zero, Vector3{4, 4, 0.1f});
    MakePlayer();
    player->LookDirection.Set(Vector3::forward);
    auto pistol = Make("Pistol");
    EXPECT_TRUE(inventory->TryDropItem(pistol, false));
    ASSERT_EQ(Pickups().size(), 1u);
    ItemPickup* dropped = Pickups()[0];
    // With the way forward blocked, the pickup appears 0.2 behind the origin, on the entity's side
    // of the wall, and gets no throw that could push it into something.
    EXPECT_TRUE((dropped->GetTransform().Position() - Vector3{0, 0, -0.2f}).SqrMagnitude() < 1e-6f);
    EXPECT_EQ(dropped->GetComponent<engine::Rigidbody>()->Velocity(), Vector3::zero);
    EXPECT_EQ(dropped->GetComponent<engine::Rigidbody>()->AngularVelocity(), Vector3::zero);
}

TEST_F(InventoryTest, AnEntityWithoutAColliderStillDrops) {
    // No capsule is added, so there is no collider pair to exempt from collision. The drop has to
    // skip that step quietly and still succeed.
    MakePlayer(false);
    engine::LogCapture log;
    EXPECT_TRUE(inventory->TryDropItem(Make("Pistol"), false));
    ASSERT_EQ(Pickups().size(), 1u);
    EXPECT_FALSE(Pickups()[0]->GetComponent<engine::Rigidbody>()->IsKinematic());
    // The message after the check is evaluated only when the check fails, so Lines()[0] is read
    // only if there is a line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST_F(InventoryTest, OnDeathItemsThatCanLieInTheWorldAreDroppedAndTheOthersKept) {
    MakePlayer();
    auto pistol = Make("Pistol");
    auto knife = Make("Knife");
    inventory->AddItem(pistol, F::Hotbar);
    // The knife takes the second holster slot. After the death it must still be in that slot,
    // although the first one has been emptied.
    inventory->AddItem(knife, F::Hotbar);
    inventory->AddItem("Rounds", 20, F::AmmoPouch);

    player->Death.Send();
    // The 20 rounds leave as one stack in one pickup, not as 20 pickups.
    EXPECT_EQ(Pickups().size(), 2u) << "the pistol and the rounds";
    EXPECT_EQ(inventory->GetItemCount("Pistol"), 0);
    EXPECT_EQ(inventory->GetItemCount("Rounds"), 0);
    EXPECT_EQ(inventory->GetItemSlot(knife), (*Holster())[1]) << "no template: it stays for a respawn";

    inventory->m_DropItemsOnDeath = false;
    inventory->AddItem("Shells", 4, F::AmmoPouch);
    player->Death.Send();
    EXPECT_EQ(inventory->GetItemCount("Shells"), 4);
}

TEST_F(InventoryTest, WithoutADatabaseTheInventoryTurnsItselfOff) {
    // This has to come before MakePlayer, which activates the entity and so wakes the inventory.
    // The log capture is also opened first, or the message would be missed.
    ItemDatabase::SetDefault(nullptr);
    engine::LogCapture log;
    MakePlayer();
    EXPECT_TRUE(log.Contains("No ItemDatabase found, this storage component will be disabled!"));
    EXPECT_FALSE(inventory->Enabled());
}

}  // namespace
}  // namespace Vardex::testing
