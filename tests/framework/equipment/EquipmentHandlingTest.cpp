/*
 * Sends equip, use, aim, reload, swap and destroy requests over the player's bus and checks how
 * the equipment manager, the handler and the holster selection answer them. Each test calls Build
 * before it touches the player, since the rig's pointers are null until then. An item change has
 * two stages: EquippedItem changes at once, while the handler's current item follows after the old
 * item's unequip time, or on the next frame for an instant change. Time passes only in Run and
 * Engine::Step, so a Run(0.7f) after an instant change lets the equip time end before the item is
 * used or aimed.
 */
#include "EquipmentRig.h"

namespace Vardex::testing {

TEST_F(EquipmentTest, WieldWaitsForTheOldItemsUnequipTime) {
    Build();
    ASSERT_NE(handler->CurrentItem(), nullptr);           // bare hands
    EXPECT_FALSE(player->EquipItem.Try(nullptr, false));  // already equipped
    auto pistol = Make("Pistol");
    // The wait is counted from this moment. 0.46 s later the hands are still being put away, and
    // 0.56 s later the pistol is held, so LastChangeItemTime lies after asked + 0.5.
    const float asked = engine::Time::GameTime();
    ASSERT_TRUE(player->EquipItem.Try(pistol, false));
    EXPECT_EQ(player->EquippedItem.Get(), pistol);
    EXPECT_TRUE(manager->WaitingToWield());
    // Between the two stages the bus already names the pistol but nothing can fire, so a use is
    // refused rather than passed to the hands.
    EXPECT_FALSE(player->UseOnce.Try());
    Run(0.46f);
    EXPECT_EQ(Gun(), nullptr) << "the hands' 0.5 s unequip is still running";
    Run(0.1f);
    ASSERT_NE(Gun(), nullptr);
    EXPECT_GT(handler->LastChangeItemTime(), asked + 0.5f);
    EXPECT_EQ(player->ActiveEquipmentItem.Get().Get(), Gun());
    // Aim stays refused for the pistol's equip time after the change.
    EXPECT_FALSE(player->Aim.TryStart());
    Run(0.6f);
    EXPECT_TRUE(player->Aim.TryStart());
}

TEST_F(EquipmentTest, AnInstantChangeWieldsOnTheNextFrame) {
    Build();
    ASSERT_TRUE(player->EquipItem.Try(Make("Pistol"), true));
    engine::Engine::Step(0.02f);
    EXPECT_NE(Gun(), nullptr);
}

// Without any HUD listening to the use attempts their times are still written, so the use window runs.
TEST_F(EquipmentTest, UsingItemEndsTwiceTheTimeBetweenUsesAfterTheLastUse) {
    Build();
    auto pistol = Make("Pistol");
    player->EquipItem.Try(pistol, true);
    Run(0.7f);
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_TRUE(handler->UsingItem.Active());
    const float used = player->UseOnce.LastExecutionTime();
    EXPECT_GT(used, 0.0f);
    // 0.18 s after the use the window is still open, and at 0.24 s it is closed. It is twice the
    // time between uses, so that time lies between 0.09 s and 0.12 s.
    Run(0.18f);
    EXPECT_TRUE(handler->UsingItem.Active());
    Run(0.06f);
    EXPECT_FALSE(handler->UsingItem.Active());
}

// Goes through the refusals in one sequence, each step relying on the state the last one left:
// stamina first, then aim against reload, then a use with an empty magazine.
TEST_F(EquipmentTest, UseReloadAndAimArbitration) {
    Build();
    auto pistol = Make("Pistol");
    inventory->AddItem("Rounds", 30, ItemContainerFlags::AmmoPouch);
    player->EquipItem.Try(pistol, true);
    Run(0.7f);
    EXPECT_EQ(Gun()->CurrentAmmoInfo.Get().CurrentInMagazine, 12);
    EXPECT_EQ(Gun()->CurrentAmmoInfo.Get().CurrentInStorage, 30);
    // Stamina exactly the cost refuses; it never drops below 0.
    Gun()->m_GeneralSettings.StaminaTakePerUse = 40.0f;
    player->Stamina.Set(40.0f);
    EXPECT_FALSE(player->UseOnce.Try());
    player->Stamina.Set(50.0f);
    EXPECT_TRUE(player->UseOnce.Try());
    EXPECT_FLOAT_EQ(player->Stamina.Get(), 10.0f);
    // Only 10 stamina is left, so a cost of 40 would refuse every later use and hide the reason
    // being tested.
    Gun()->m_GeneralSettings.StaminaTakePerUse = 0.0f;
    // Aim, then a reload stops the aim; aiming is refused while reloading.
    ASSERT_TRUE(player->Aim.TryStart());
    // Aiming slows the player to 0.8. The reload has to end the aim properly, because that is what
    // brings the factor back to 1.
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 0.8f);
    ASSERT_TRUE(player->Reload.TryStart());
    EXPECT_FALSE(player->Aim.Active());
    EXPECT_FLOAT_EQ(player->MovementSpeedFactor.Get(), 1.0f);
    EXPECT_FALSE(player->Aim.TryStart());
    EXPECT_FALSE(player->UseOnce.Try()) << "a reload this item cannot stop";
    EXPECT_FALSE(player->ChangeFireMode.Try());
    // The test gun reloads for 1 s, so 1.1 s is enough for the activity to end by itself.
    Run(1.1f);
    EXPECT_FALSE(player->Reload.Active());
    // Dry fire with rounds in storage starts a reload and does not reach the item.
    pistol->GetProperty("Ammo")->AdjustValue(-100.0f, 0.0f, 12.0f);
    // The property was changed directly, so the ammo info is refreshed by hand; the dry fire
    // depends on it showing an empty magazine.
    Gun()->UpdateAmmoInfo();
    const int shots = Gun()->shots;
    EXPECT_FALSE(player->UseOnce.Try());
    EXPECT_TRUE(player->Reload.Active());
    EXPECT_EQ(Gun()->shots, shots);
}

// The view narrows from 75 to 45 degrees and widens again at 30 degrees a second: 60 after half a
// second, 75 after a full one. The extra 0.1 s covers the last frames.
TEST_F(EquipmentTest, AimZoomsTheWorldCameraAndBack) {
    Build();
    player->EquipItem.Try(Make("Pistol"), true);
    Run(0.7f);
    ASSERT_TRUE(player->Aim.TryStart());
    Run(1.1f);
    EXPECT_FLOAT_EQ(camera->RenderingCamera()->fieldOfView, 45.0f);
    player->Aim.ForceStop();
    Run(0.5f);
    EXPECT_NEAR(camera->RenderingCamera()->fieldOfView, 60.0f, 1e-3f);  // 30 degrees per second
    Run(0.6f);
    EXPECT_FLOAT_EQ(camera->RenderingCamera()->fieldOfView, 75.0f);
}

TEST_F(EquipmentTest, HolsterSelectionByIndexAndScroll) {
    Build(4);
    auto first = Make("Pistol"), second = Make("Pistol");
    Holster()->Slots()[0]->SetItem(first);
    Holster()->Slots()[2]->SetItem(second);
    EXPECT_EQ(player->EquippedItem.Get(), second) << "a filled slot is selected";
    selection->SelectAtIndex(-1);  // "0" typed: clamped to the first slot
    EXPECT_EQ(player->EquippedItem.Get(), first);
    EXPECT_EQ(Holster()->SelectedSlot(), 0);
    // Scrolling skips the empty slots and wraps.
    auto scroll = [&](float value) {
        player->ScrollValue.Set(value);
        engine::Engine::Step(0.02f);
        player->ScrollValue.Set(0.0f);
        Run(0.4f);
    };
    // Only slots 0 and 2 are filled, so each notch in either direction has to land on the other
    // one, past the empty slots 1 and 3.
    scroll(0.3f);
    EXPECT_EQ(player->EquippedItem.Get(), second);
    scroll(0.3f);
    EXPECT_EQ(player->EquippedItem.Get(), first);
    scroll(-0.3f);
    EXPECT_EQ(player->EquippedItem.Get(), second);
    // Emptying the selected slot goes to bare hands at once.
    Holster()->Slots()[2]->SetItem(nullptr);
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
}

// The selection component switches itself off when there is no holster to select from, yet the
// manager still puts bare hands in the handler.
TEST_F(EquipmentTest, WithoutAHolsterSelectionIsOff) {
    engine::LogCapture log;
    Build(3, false);
    EXPECT_FALSE(selection->Enabled());
    Run(0.1f);
    EXPECT_NE(handler->CurrentItem(), nullptr);
}

// With no slots there is no valid index to clamp to and nothing to wrap around, so both the direct
// choice and the scrolling must leave the equipped item null.
TEST_F(EquipmentTest, AnEmptyHolsterIsNeverIndexed) {
    Build(0);
    selection->SelectAtIndex(2);
    player->ScrollValue.Set(1.0f);
    Run(0.1f);
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
}

// The new item is in the old one's slot as soon as Try returns; no frame has to run in between.
TEST_F(EquipmentTest, SwapDropsTheHeldItemAndEquipsTheNewOneInItsSlot) {
    Build();
    auto held = Make("Pistol"), ground = Make("Pistol");
    Holster()->Slots()[1]->SetItem(held);
    ASSERT_EQ(player->EquippedItem.Get(), held);
    Run(0.7f);
    EXPECT_TRUE(player->SwapItems.Try(ground));
    EXPECT_EQ(player->EquippedItem.Get(), ground);
    EXPECT_EQ(Holster()->Slots()[1]->Item(), ground);
    EXPECT_FALSE(Holster()->ContainsItem(held));
}

TEST_F(EquipmentTest, SwapIsRefusedBeforeAnythingDrops) {
    Build();
    auto held = Make("Pistol");
    // Nothing equipped; then an equipped item outside the inventory (no slot to put the new one in).
    EXPECT_FALSE(player->SwapItems.Try(Make("Pistol")));
    // Equipping directly puts the pistol in the player's hands without placing it in any
    // container.
    player->EquipItem.Try(held, true);
    EXPECT_FALSE(player->SwapItems.Try(Make("Pistol")));
    EXPECT_EQ(player->EquippedItem.Get(), held);
    // A category that cannot be equipped.
    Holster()->Slots()[0]->SetItem(held);
    EXPECT_FALSE(player->SwapItems.Try(Make("Bandage")));
    EXPECT_TRUE(Holster()->ContainsItem(held));
}

TEST_F(EquipmentTest, DestroyWithADelayDestroysAfterIt) {
    Build();
    auto held = Make("Pistol");
    Holster()->Slots()[0]->SetItem(held);
    ASSERT_EQ(player->EquippedItem.Get(), held);
    // The call is approved at once, but the item stays in its slot through the check at 0.3 s and
    // is gone at 0.6 s. With nothing equipped, the next call is refused.
    EXPECT_TRUE(player->DestroyEquippedItem.Try(0.5f));
    Run(0.3f);
    EXPECT_TRUE(Holster()->ContainsItem(held));
    Run(0.3f);
    EXPECT_FALSE(Holster()->ContainsItem(held));
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
    EXPECT_FALSE(player->DestroyEquippedItem.Try(0.0f));
}

TEST_F(EquipmentTest, AnItemWithoutAnAmmoPropertyCountsAsEmpty) {
    Build();
    auto knife = Make("Knife");  // no properties at all, held with the pistol's template
    FPItemDatabase::Default()->m_FPItems.push_back(
        {"Knife", FPItem::InstantiateMethod::ReplaceCurrentItem, gunTemplate->Root(), {}});
    // The entry was added after the database was set up, so its map is rebuilt before the knife is
    // looked up by name.
    FPItemDatabase::Default()->RebuildMap();
    engine::LogCapture log;
    player->EquipItem.Try(knife, true);
    Run(0.7f);
    ASSERT_NE(Gun(), nullptr);
    EXPECT_EQ(Gun()->CurrentAmmoInfo.Get().CurrentInMagazine, 0);
    inventory->AddItem("Rounds", 5, ItemContainerFlags::AmmoPouch);  // every container change updates
    EXPECT_EQ(Gun()->CurrentAmmoInfo.Get().CurrentInStorage, 5);
    EXPECT_FALSE(player->UseOnce.Try());  // dry fire: a reload instead
    EXPECT_TRUE(player->Reload.Active());
}

// The knife has no entry in the first-person database and the bare hands are taken away, so the
// handler ends up holding nothing. Both forced reloads are stopped, but the message appears once,
// not once per reload.
TEST_F(EquipmentTest, AReloadWithoutAHeldItemIsStoppedAndReportedOnce) {
    Build();
    FPItemDatabase::Default()->m_FPUnarmed.m_FPItemData = nullptr;  // no bare hands
    player->EquipItem.Try(Make("Knife"), true);
    engine::LogCapture quiet;
    Run(0.1f);
    ASSERT_EQ(handler->CurrentItem(), nullptr);
    // A new capture after the item change, so that the count covers the reload messages alone.
    engine::LogCapture log;
    player->Reload.ForceStart();
    Run(0.1f);
    EXPECT_FALSE(player->Reload.Active());
    player->Reload.ForceStart();
    Run(0.1f);
    EXPECT_FALSE(player->Reload.Active());
    EXPECT_EQ(log.Count("The Reload activity is active but no wieldable is enabled."), 1);
}

}  // namespace Vardex::testing
