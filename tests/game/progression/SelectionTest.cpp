// The gun in hand: the stored choice at the start, the buttons of the bar, locked guns.

#include "ProgressionTest.h"
#include "engine/physics/Collider.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/ThrowableController.h"
#include "game/flow/PlayerWaypointsManager.h"

namespace progressiontest {
namespace {

class SelectionTest : public ProgressionTest {
protected:
    // The store with the three users of the active gun; they sit on a hidden object, so only their
    // fields take part.
    void Open(std::optional<int32_t> storedGun) {
        if (storedGun) {
            PlayerData record;
            record.slectedWeopenIndex = *storedGun;
            StoreRecord(record);
        }
        store = GunStore::Build();
        engine::GameObject* users = engine::GameObject::Create("Users");
        users->SetActive(false);
        ray = users->AddComponent<GunRayCast>();
        thrower = users->AddComponent<ThrowableController>();
        route = users->AddComponent<PlayerWaypointsManager>();
        store.selector->GunRay = ray;
        store.selector->ThrowableController = thrower;
        store.selector->playerWaypointManager = route;
        engine::Engine::Step();
    }
    void ExpectInHand(int index) {
        for (std::size_t i = 0; i < store.guns.size(); ++i)
            EXPECT_EQ(store.guns[i]->GetGameObject().ActiveSelf(), static_cast<int>(i) == index)
                << "gun " << i;
        GunController* gun = store.guns[static_cast<std::size_t>(index)].Get();
        EXPECT_EQ(ray->PlayerActiveGun.Get(), gun);
        EXPECT_EQ(thrower->activeGunController.Get(), gun);
        EXPECT_EQ(route->ActiveGun.Get(), gun);
    }
    GunStore store;
    engine::Ref<GunRayCast> ray;
    engine::Ref<ThrowableController> thrower;
    engine::Ref<PlayerWaypointsManager> route;
};

TEST_F(SelectionTest, TheStoredGunIsInHandAtTheStartEvenWhenItIsLocked) {
    Open(2);
    EXPECT_EQ(store.selector->ActiveGunIndex, 2);
    ExpectInHand(2);
    EXPECT_TRUE(Shown(store.buttons[2]->LockGunSelectedIcon));
    EXPECT_TRUE(Shown(store.panel->UnlockGunImg));
    EXPECT_EQ(TextOf(store.panel->priceText), "400$");
}

TEST_F(SelectionTest, AStoredGunThatIsNotOneOfTheGunsStartsGunZero) {
    for (int32_t stored : {3, 9, -1}) {
        SCOPED_TRACE(stored);
        Open(stored);
        EXPECT_EQ(store.selector->ActiveGunIndex, 0);
        ExpectInHand(0);
        EXPECT_TRUE(Shown(store.buttons[0]->UnlockGunSelectedIcon));
        engine::Destroy(store.root);
        engine::Engine::Step();
    }
    // No record at all: gun 0 too (the wallet of the store then creates one).
    Open(std::nullopt);
    EXPECT_EQ(store.selector->ActiveGunIndex, 0);
}

TEST_F(SelectionTest, TappingAnUnlockedGunPutsItInHandAndSavesItTappingALockedOneOnlyMarksIt) {
    std::vector<GunStoreGun> guns = GunStore::DefaultGuns();
    Open(0);
    store.levels[2]->isLocked = false;
    store.guns[2]->isLocked = false;
    store.buttons[2]->ActivateWeopenUI();
    EXPECT_EQ(store.selector->ActiveGunIndex, 2);
    ExpectInHand(2);
    EXPECT_EQ(StoredPlayer().slectedWeopenIndex, 2);
    EXPECT_TRUE(Shown(store.buttons[2]->UnlockGunSelectedIcon));
    EXPECT_FALSE(Shown(store.buttons[0]->UnlockGunSelectedIcon));

    store.buttons[1]->ActivateWeopenUI();
    EXPECT_EQ(store.selector->ActiveGunIndex, 2);
    ExpectInHand(2);
    EXPECT_EQ(StoredPlayer().slectedWeopenIndex, 2);
    EXPECT_TRUE(Shown(store.buttons[1]->LockGunSelectedIcon));
    EXPECT_FALSE(Shown(store.buttons[1]->UnlockGunIcon));
    EXPECT_TRUE(log.Contains("Activate this gunGun Button 1 (WeopenSelectButton)"));

    // The selector ignores a locked gun and an index with no gun.
    store.selector->SelectActiveGunAtIndex(1);
    store.selector->SelectActiveGunAtIndex(7);
    store.selector->SelectActiveGunAtIndex(-1);
    ExpectInHand(2);

    // A button once activated while locked keeps its lock flag after the gun is unlocked.
    store.guns[1]->isLocked = false;
    store.buttons[1]->ActivateWeopenUI();
    EXPECT_EQ(store.selector->ActiveGunIndex, 2);
    store.bar->EnableWeopenAtIndex(1);
    EXPECT_EQ(store.selector->ActiveGunIndex, 1);
    ExpectInHand(1);
}

}  // namespace
}  // namespace progressiontest
