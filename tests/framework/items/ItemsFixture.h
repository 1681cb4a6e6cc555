#pragma once
// A fresh engine and a small item database of known content for each test; the shared database is put
// back to "not loaded" afterwards, so the next user reads the content file again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/core/Player.h"
#include "engine/physics/CapsuleCollider.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/SaveableItem.h"

namespace Vardex::testing {

// Rounds stack to 30; a pistol (single, with a world template) carries Ammo and FireMode; a knife has no
// template; bandages stack to 5 and lie in the world as trigger pickups.
inline constexpr std::string_view kTestDatabase = R"({
  "properties": ["Ammo", "FireMode"],
  "categories": [
    { "name": "Guns", "items": [
        { "name": "Pistol", "descriptions": ["{0} rounds, mode {1}", "{{literal}} {0}"],
          "properties": [ { "name": "Ammo", "current": 12, "default": 12 },
                          { "name": "FireMode", "current": 2, "default": 2 } ],
          "worldObject": { "size": [0.2, 0.1, 0.05], "targetContainers": ["Hotbar"],
                           "interactionText": "Take {0}", "swapTime": 0.5 } },
        { "name": "Knife" } ] },
    { "name": "Ammunition", "items": [
        { "name": "Rounds", "stackSize": 30,
          "worldObject": { "count": 30, "targetContainers": ["AmmoPouch"], "interactionText": "Take {0}" } },
        { "name": "Shells", "stackSize": 10 } ] },
    { "name": "Heals", "items": [
        { "name": "Bandage", "stackSize": 5,
          "worldObject": { "pickUpMethod": "TriggerBased", "count": 2, "targetContainers": ["Storage"],
                           "interactionText": "Take {0}" } },
        { "name": "Pistol", "stackSize": 99 } ] }
  ] })";

class ItemsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        engine::LogCapture quiet;  // the duplicate "Pistol" is warned about
        database = ItemDatabase::FromJson("test", kTestDatabase, error);
        ASSERT_TRUE(database) << error;
        ItemDatabase::SetDefault(database);
    }
    void TearDown() override {
        ItemDatabase::ResetDefault();
        EngineTest::TearDown();
    }
    SaveableItemPtr Make(std::string_view name, int count = 1) const {
        return SaveableItem::Create(*database->GetItemData(name), count);
    }

    // A player at the origin facing +z with a holster (Hotbar, 2 slots), an ammunition pouch (AmmoPouch,
    // ammunition only, 2 slots) and a backpack (Storage, 3 slots); a capsule collider when asked.
    Player* MakePlayer(bool withCollider = true, int holsterSlots = 2) {
        engine::GameObject* root = engine::GameObject::Create("Player");
        root->SetActive(false);  // the settings are in place before the components wake
        player = root->AddComponent<Player>();
        if (withCollider) collider = root->AddComponent<engine::CapsuleCollider>();
        inventory = root->AddComponent<Inventory>();
        inventory->m_InitialContainers = {
            Container("Holster", ItemContainerFlags::Hotbar, holsterSlots),
            Container("Pouch", ItemContainerFlags::AmmoPouch, 2, {"Ammunition"}),
            Container("Backpack", ItemContainerFlags::Storage, 3)};
        root->SetActive(true);
        return player;
    }
    static ContainerGenerator Container(std::string name, ItemContainerFlags flag, int size,
                                        std::vector<std::string> categories = {}) {
        ContainerGenerator generator;
        generator.m_Name = std::move(name);
        generator.m_Flag = flag;
        generator.m_Size = size;
        generator.m_ValidCategories = std::move(categories);
        return generator;
    }
    ItemContainerPtr Holster() { return inventory->GetContainerWithName("Holster"); }
    ItemContainerPtr AmmoPouch() { return inventory->GetContainerWithName("Pouch"); }
    ItemContainerPtr Backpack() { return inventory->GetContainerWithName("Backpack"); }

    std::shared_ptr<ItemDatabase> database;
    Player* player = nullptr;
    Inventory* inventory = nullptr;
    engine::Collider* collider = nullptr;
};

// The messages pickups push for the player.
struct PushedMessages {
    std::vector<std::string> texts;
    PushedMessages() { ItemPickup::MessagePushed.AddListener({this, &PushedMessages::On}); }
    ~PushedMessages() { ItemPickup::MessagePushed.RemoveListener({this, &PushedMessages::On}); }
    void On(const std::string& text, const engine::Color&, const int&) { texts.push_back(text); }
};

}  // namespace Vardex::testing
