// A shooting range: one player walks through every kind of held weapon against a target 1 m ahead, the
// way a scripted run would, switching with EquipItem as the game's selection does.

#include "GunRig.h"
#include "framework/core/Extensions.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/ShaftedProjectile.h"
#include "framework/equipment/ThrowingWeapon.h"
#include "framework/equipment/Unarmed.h"

namespace Vardex::testing {

namespace {

// All the weapons are in Guns, the one category the rig lets the player equip. The machete and the
// throwing knife have no Ammo property, while the rifle starts with 30 rounds and the crossbow
// with a single bolt.
constexpr std::string_view kRangeDatabase = R"({
  "properties": ["Ammo", "FireMode"],
  "categories": [
    { "name": "Guns", "items": [
        { "name": "Rifle", "properties": [ { "name": "Ammo", "current": 30, "default": 30 },
                                           { "name": "FireMode", "current": 2, "default": 2 } ] },
        { "name": "Crossbow", "properties": [ { "name": "Ammo", "current": 1, "default": 1 } ] },
        { "name": "Machete" },
        { "name": "Throwing Knife" } ] },
    { "name": "Ammunition", "items": [
        { "name": "Rounds", "stackSize": 90 }, { "name": "Bolts", "stackSize": 20 } ] }
  ] })";

// A flying shaft: a bolt from the crossbow, or the thrown knife.
void Shaft(engine::GameObject& root) {
    root.AddComponent<engine::BoxCollider>()->SetSize({0.05f, 0.05f, 0.4f});
    // Without gravity the shaft flies straight, so a level shot cannot drop below the target.
    root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    root.AddComponent<ShaftedProjectile>();
}

}  // namespace

class FireRangeTest : public EquipmentTest {
protected:
    void SetUp() override {
        // The base class sets up its own databases first; the ones made here then replace them as
        // the defaults. The inherited TearDown resets the first-person one.
        EquipmentTest::SetUp();
        std::string error;
        database = ItemDatabase::FromJson("range", kRangeDatabase, error);
        ASSERT_TRUE(database) << error;
        ItemDatabase::SetDefault(database);

        rifle = std::make_unique<engine::Prefab>("FP Rifle", [](engine::GameObject& root) {
            auto* gun = root.AddComponent<Vardex::Gun>();
            gun->m_Ammo = {true, {"Rounds", 30, 90}};
            // No spread at any moment of the burst, so each shot goes straight ahead and the hit
            // count is exact.
            gun->m_Shooting.SpreadOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
            root.AddComponent<EquipmentPhysics>();
        });
        crossbow = std::make_unique<engine::Prefab>("FP Crossbow", [this](engine::GameObject& root) {
            auto* launcher = root.AddComponent<LauncherWeapon>();
            // A magazine of one bolt, so each shot empties it and leads to a reload. At 0.8 s the
            // reload fits into the wait after the shot.
            launcher->m_Ammo = {true, {"Bolts", 1, 20}};
            launcher->m_ReloadSettings.ReloadDuration = 0.8f;
            launcher->m_Launcher.ProjectileSpread = 0.0f;
            // The bolt template is a member, so it exists before SetUp runs and outlives the
            // weapon that launches it.
            launcher->m_Projectile.Projectile = bolt.Root();
            launcher->m_Projectile.LaunchSpeed = 40.0f;
            root.AddComponent<EquipmentPhysics>();
        });
        machete = std::make_unique<engine::Prefab>("FP Machete", [](engine::GameObject& root) {
            root.AddComponent<MeleeWeapon>()->m_Swings.resize(2);
            root.AddComponent<EquipmentPhysics>();
        });
        knife = std::make_unique<engine::Prefab>("FP Throwing Knife", [this](engine::GameObject& root) {
            root.AddComponent<ThrowingWeapon>()->m_ThrowingWeaponSettings.Projectile = thrownKnife.Root();
            root.AddComponent<EquipmentPhysics>();
        });
        fists = std::make_unique<engine::Prefab>("FP Fists", [](engine::GameObject& root) {
            root.AddComponent<Unarmed>();
            root.AddComponent<EquipmentPhysics>();
        });
        auto fp = std::make_shared<FPItemDatabase>();
        fp->m_FPUnarmed = {"", FPItem::InstantiateMethod::ReplaceCurrentItem, fists->Root(), {}};
        // Only the first entry spells out std::pair: it fixes the element type of the list, and
        // the bare braces after it are converted to that type.
        for (const auto& [name, item] : {std::pair{"Rifle", rifle.get()},
                                         {"Crossbow", crossbow.get()},
                                         {"Machete", machete.get()},
                                         {"Throwing Knife", knife.get()}})
            fp->m_FPItems.push_back({name, FPItem::InstantiateMethod::ReplaceCurrentItem, item->Root(), {}});
        FPItemDatabase::SetDefault(fp);
    }

    // Holds the item (from the backpack) once its wield is over.
    template <class T>
    T* Take(const SaveableItemPtr& item) {
        // An instant change skips the old item's unequip time, and the 1.2 s then covers the new
        // item's equip time. The result is null when the handler holds a different kind of item,
        // which is why callers check it.
        player->EquipItem.Try(item, true);
        Run(1.2f);
        return dynamic_cast<T*>(handler->CurrentItem());
    }
    SaveableItemPtr Stock(std::string_view name) {
        SaveableItemPtr item = Make(name);
        // Asks for storage and not for the holster, since filling a holster slot would select the
        // item before Take equips it.
        inventory->AddItem(item, ItemContainerFlags::Storage);
        return item;
    }
    // Hits on the target since the last call, of that kind.
    int NewHits(DamageType type, float* damage = nullptr) {
        int count = 0;
        for (std::size_t i = seen; i < dummy->hits.size(); ++i) {
            if (dummy->hits[i].DamageType != type) continue;
            ++count;
            // Deltas of damage are negative, so subtracting them adds up a positive total. The
            // caller sets the starting value, normally 0.
            if (damage) *damage -= dummy->hits[i].Delta;
        }
        // Moves past hits of other kinds as well, so a hit that was not asked for is skipped for
        // good and is not found by a later call.
        seen = dummy->hits.size();
        return count;
    }

    engine::Prefab bolt{"Bolt", Shaft}, thrownKnife{"Thrown Knife", Shaft};
    std::unique_ptr<engine::Prefab> rifle, crossbow, machete, knife, fists;
    // Set by the test once the target exists; NewHits reads it without a check.
    Target* dummy = nullptr;
    std::size_t seen = 0;
};

// One player uses the weapons in turn on the same target. Each part checks its own hits before the
// next weapon is taken, since NewHits starts where the last call stopped.
TEST_F(FireRangeTest, EveryWeaponKindHitsTheTargetAndKeepsItsAmmunitionRight) {
    Build();
    ASSERT_NE(dynamic_cast<Unarmed*>(handler->CurrentItem()), nullptr) << "bare hands to start with";
    engine::GameObject* target = engine::GameObject::Create("Range Target");
    // The centre is at 1.5 and the box is 1 deep, so its near face is 1 m away, the distance used
    // for the bullet damage below.
    target->GetTransform().SetPosition({0.0f, 0.0f, 1.5f});
    target->AddComponent<engine::BoxCollider>();
    dummy = target->AddComponent<Target>();
    inventory->AddItem("Bolts", 5, ItemContainerFlags::AmmoPouch);

    auto* gun = Take<Vardex::Gun>(Stock("Rifle"));
    ASSERT_NE(gun, nullptr);
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(player->UseOnce.Try()) << shot;
        // Leaves time between the presses for the rifle to be ready again. Three shots take the
        // magazine from 30 to 27.
        Run(0.3f);
    }
    float damage = 0.0f;
    EXPECT_EQ(NewHits(DamageType::Bullet, &damage), 3);
    EXPECT_NEAR(damage, 3 * gun->m_Shooting.RayImpact.GetDamageAtDistance(1.0f, 150.0f), 0.01f);
    EXPECT_EQ(gun->CurrentAmmoInfo.Get().CurrentInMagazine, 27);

    auto* bow = Take<LauncherWeapon>(Stock("Crossbow"));
    ASSERT_NE(bow, nullptr);
    ASSERT_TRUE(player->UseOnce.Try());
    // At a speed of 40 the bolt covers the metre in about 0.025 s, so half a second is ample.
    Run(0.5f);
    EXPECT_EQ(NewHits(DamageType::Stab), 1);
    Run(1.5f);  // the automatic reload of the one-bolt magazine
    // The loaded bolt is spent, and the reload takes one of the five in the pouch, which leaves 1
    // in the magazine and 4 in storage.
    EXPECT_EQ(bow->CurrentAmmoInfo.Get(), (AmmoInfo{1, 4}));

    auto* blade = Take<MeleeWeapon>(Stock("Machete"));
    ASSERT_NE(blade, nullptr);
    for (int swing = 0; swing < 2; ++swing) {
        ASSERT_TRUE(player->UseOnce.Try()) << swing;
        // Just over a second, so the first swing is over and the second press is accepted. The two
        // hits of 15 make 30.
        Run(1.02f);
    }
    damage = 0.0f;
    EXPECT_EQ(NewHits(DamageType::Hit, &damage), 2);
    EXPECT_FLOAT_EQ(damage, 30.0f);

    const SaveableItemPtr throwing = Stock("Throwing Knife");
    ASSERT_NE(Take<ThrowingWeapon>(throwing), nullptr);
    ASSERT_TRUE(player->UseOnce.Try());
    // Long enough for the throw, the flight and the change to bare hands that is checked below.
    Run(1.2f);
    EXPECT_EQ(NewHits(DamageType::Stab), 1);
    EXPECT_EQ(inventory->GetItemCount("Throwing Knife"), 0) << "thrown and gone";

    auto* hands = dynamic_cast<Unarmed*>(handler->CurrentItem());
    ASSERT_NE(hands, nullptr) << "empty hands after the throw";
    Run(1.2f);
    // The first press only brings the fists up and reports no use. The next one, a second later,
    // is a real punch and costs the target 5.
    EXPECT_FALSE(player->UseOnce.Try()) << "raises the fists";
    Run(1.02f);
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.5f);
    damage = 0.0f;
    EXPECT_EQ(NewHits(DamageType::Hit, &damage), 1);
    EXPECT_FLOAT_EQ(damage, 5.0f);
}

}  // namespace Vardex::testing
