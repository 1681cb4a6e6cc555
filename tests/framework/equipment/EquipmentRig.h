/*
 * Builds the player that the equipment tests share and supplies a scripted gun to put in its
 * hands. SetUp creates the item templates and the first-person database that points to them; Build
 * then assembles the scene, and Run moves it forward in fixed frames. A request on the player's
 * bus goes to the manager, which has the handler hold an instance of the template, and Gun() gives
 * the tests that instance. Build is left to the test because the number of holster slots varies.
 */
#pragma once
// A player with an inventory (holster of three, ammunition pouch, backpack), a camera and the
// first-person rig with the equipment handler and its motion, built as a scene builds one. Two item
// templates: a pistol that fires every press and reloads in one second, and bare hands.

#include <cstdio>

#include "../items/ItemsFixture.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentManager.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"
#include "framework/equipment/EquipmentSelection.h"
#include "framework/equipment/FPItemDatabase.h"
#include "framework/player/FirstPersonCamera.h"

namespace Vardex::testing {

// Approves every use and every reload, so a refusal seen by a test comes from the code in front of
// the item. shots counts the uses that really reached it.
class TestGun : public EquipmentItem {
public:
    int shots = 0;
    float reloadEnd = 0.0f;
    bool TryUseOnce(engine::Camera*) override {
        ++shots;
        // An item without the ammo property leaves this pointer null and still fires. The lower
        // bound keeps an empty magazine at 0.
        if (m_AmmoProperty) m_AmmoProperty->AdjustValue(-1.0f, 0.0f, 100.0f);
        UpdateAmmoInfo();
        return true;
    }
    bool TryUseContinuously(engine::Camera* camera) override { return TryUseOnce(camera); }
    bool TryStartReloading() override {
        // Measured in game time, so a reload advances only while the test steps the engine.
        reloadEnd = engine::Time::GameTime() + 1.0f;
        return true;
    }
    bool IsDoneReloading() override { return engine::Time::GameTime() >= reloadEnd; }
};

class EquipmentTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // A fixed seed makes every run draw the same random numbers.
        engine::Random::InitState(3);
        gunTemplate = std::make_unique<engine::Prefab>("FP Pistol", [](engine::GameObject& root) {
            auto* gun = root.AddComponent<TestGun>();
            gun->m_GeneralSettings.EnableAiming = true;
            gun->m_GeneralSettings.UseWhileAirborne = true;
            gun->m_Ammo.NeedAmmoToUse = true;
            gun->m_Ammo.Settings = {"Rounds", 12, 90};
            auto* physics = root.AddComponent<EquipmentPhysics>();
            physics->Sway.LookPositionSway = {1, 1, 1};
            physics->Sway.LookRotationSway = {1, 1, 1};
            // Opposite signs, so a test can tell a landing kick from a jump kick by the direction
            // of x.
            physics->FallImpact.RotationForce = {{-5, 0, 0}, 1};
            physics->Sway.JumpForce = {{3, 0, 0}, 1};
        });
        handsTemplate = std::make_unique<engine::Prefab>("FP Hands", [](engine::GameObject& root) {
            auto* hands = root.AddComponent<EquipmentItem>();
            // Bare hands are ready after 0.2 s; the unequip time is left at its default, which the
            // change to another item has to wait for.
            hands->m_BaseAnimation.EquipTime = 0.2f;
            root.AddComponent<EquipmentPhysics>();
        });
        auto fp = std::make_shared<FPItemDatabase>();
        fp->m_FPUnarmed = {"",
                           FPItem::InstantiateMethod::ReplaceCurrentItem,
                           gunTemplate ? handsTemplate->Root() : nullptr,
                           {}};
        fp->m_FPItems.push_back(
            {"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, gunTemplate->Root(), {}});
        FPItemDatabase::SetDefault(fp);
    }
    void TearDown() override {
        // The default database is shared by the whole process and points into templates owned by
        // this fixture, so it is reset before they are destroyed.
        FPItemDatabase::ResetDefault();
        ItemsTest::TearDown();
    }

    // withHolster false: the inventory has no holster.
    void Build(int holsterSlots = 3, bool withHolster = true) {
        engine::GameObject* root = engine::GameObject::Create("Player");
        // Kept inactive while it is put together, so the components start after all the references
        // between them are set and not halfway through.
        root->SetActive(false);
        player = root->AddComponent<Player>();
        inventory = root->AddComponent<Inventory>();
        inventory->m_InitialContainers = {
            Container("Pouch", ItemContainerFlags::AmmoPouch, 2, {"Ammunition"}),
            Container("Backpack", ItemContainerFlags::Storage, 3)};
        if (withHolster)
            inventory->m_InitialContainers.insert(
                inventory->m_InitialContainers.begin(),
                Container("Holster", ItemContainerFlags::Hotbar, holsterSlots, {"Guns"}));
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera", &root->GetTransform());
        cameraObject->AddComponent<engine::Camera>();
        camera = cameraObject->AddComponent<FirstPersonCamera>();
        player->m_Camera = camera;
        engine::GameObject* rig = engine::GameObject::Create("FP Rig", &cameraObject->GetTransform());
        engine::GameObject* pivot = engine::GameObject::Create("Pivot", &rig->GetTransform());
        engine::GameObject::Create("Model", &pivot->GetTransform());
        handler = rig->AddComponent<EquipmentHandler>();
        motion = rig->AddComponent<EquipmentPhysicsHandler>();
        manager = root->AddComponent<EquipmentManager>();
        manager->m_WorldCamera = camera;
        manager->m_EquipmentHandlers = {handler};
        // Only items in this category can be equipped or swapped in; the others are refused.
        manager->m_EquipableCategories = {{"Guns", 1.0f}};
        selection = root->AddComponent<EquipmentSelection>();
        engine::LogCapture quiet;  // the rig has no arm models
        root->SetActive(true);
        // The first frame brings up the bare hands, so tests start with a current item.
        engine::Engine::Step(0.02f);
    }
    static void Run(float seconds, float frame = 0.02f) {
        // Adding a half rounds to the nearest frame. 0.46 / 0.02 may come out just under 23, and
        // plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) engine::Engine::Step(frame);
    }
    // Null when the handler holds nothing or holds the bare hands, so a null result does not mean
    // an empty handler.
    TestGun* Gun() const { return dynamic_cast<TestGun*>(handler->CurrentItem()); }

    // Owned here for the whole test, because the database keeps only pointers to their roots.
    std::unique_ptr<engine::Prefab> gunTemplate, handsTemplate;
    FirstPersonCamera* camera = nullptr;
    EquipmentHandler* handler = nullptr;
    EquipmentPhysicsHandler* motion = nullptr;
    EquipmentManager* manager = nullptr;
    EquipmentSelection* selection = nullptr;
};

}  // namespace Vardex::testing
