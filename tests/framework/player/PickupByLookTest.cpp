// Taking an item by looking at it and pressing interact: the player's interaction ray meets the pickup,
// the HUD's text is the pickup's, and the press moves the item into the player's inventory.

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Rigidbody.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/player/PlayerInteraction.h"
#include "framework/player/RaycastData.h"

namespace Vardex::testing {
namespace {

// Builds a database with one pistol from JSON, lays the pistol's world object in front of the
// player's eye and follows one press of interact until the item sits in a container. The fixture
// makes this database the default for the test and resets it afterwards, so it does not leak into
// other tests. The pistol asks for a Hotbar container and finds the one named Holster through its
// flag, not its name.
constexpr std::string_view kDatabase = R"({"properties":["Ammo"],"categories":[{"name":"Guns","items":[
    {"name":"Pistol","properties":[{"name":"Ammo","current":12,"default":12}],
     "worldObject":{"size":[0.3,0.3,0.3],"targetContainers":["Hotbar"],"interactionText":"Take {0}"}}]}]})";

class PickupByLookTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        std::string error;
        database = ItemDatabase::FromJson("test", kDatabase, error);
        // A failed parse ends SetUp here, with its reason printed, before the default database is
        // replaced.
        ASSERT_TRUE(database) << error;
        ItemDatabase::SetDefault(database);
    }
    void TearDown() override {
        ItemDatabase::ResetDefault();
        PlayerTest::TearDown();
    }
    std::shared_ptr<ItemDatabase> database;
};

TEST_F(PickupByLookTest, LookingAtAPickupAndPressingInteractPutsItsItemInTheHolster) {
    Floor();
    Inventory* inventory = nullptr;
    PlayerRig rig = MakePlayer([&](PlayerRig& r) {
        inventory = r.root->AddComponent<Inventory>();
        ContainerGenerator holster;
        holster.m_Name = "Holster";
        holster.m_Flag = ItemContainerFlags::Hotbar;
        holster.m_Size = 2;
        inventory->m_InitialContainers = {holster};
        r.root->AddComponent<PlayerInteraction>()->m_WorldCamera =
            r.cameraObject->GetComponent<engine::Camera>();
    });
    Run(0.3f);
    const engine::Vector3 eye = rig.cameraObject->GetTransform().Position();
    engine::GameObject* lying =
        engine::Instantiate(database->GetItemData("Pistol")->WorldObject(), eye + engine::Vector3{0, 0, 1.2f},
                            engine::Quaternion::identity);
    // Kinematic, so that the pistol hangs in the view ray instead of falling out of it.
    lying->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // A Ref reads as null once the object is destroyed, where a plain pointer would dangle after
    // the press.
    engine::Ref<ItemPickup> pickup = lying->GetComponent<ItemPickup>();
    // Fetched now because the pickup is gone by the time the holster is searched.
    SaveableItemPtr item = pickup->ItemInstance();
    Run(0.1f);

    const auto& seen = rig.player->RaycastData.Get();
    ASSERT_TRUE(seen && seen->IsInteractive());
    // The template "Take {0}" is filled with the item's name in capitals.
    EXPECT_EQ(seen->InteractiveObject()->InteractionText(), "Take PISTOL");
    rig.player->WantsToInteract.Set(true);
    Run(0.05f);
    // The holster starts empty, so the item lands in its first slot, index 0.
    EXPECT_EQ(inventory->GetContainerWithName("Holster")->GetPositionOfItem(item), 0);
    EXPECT_EQ(pickup.Get(), nullptr) << "taken from the world";
    rig.player->WantsToInteract.Set(false);
}

}  // namespace
}  // namespace Vardex::testing
