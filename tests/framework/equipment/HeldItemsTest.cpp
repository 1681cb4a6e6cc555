/*
 * Checks held items other than guns: melee swings and strikes, long and short throws, and bare
 * hands. HoldItem turns a settings callback into an item template, registers it under "Pistol",
 * builds the player and returns the wielded component. The tests then press UseOnce or Aim and
 * step time around each expected delay. Strikes are read from a target's recorded hits, and throws
 * from static counters in the test projectile, so a throwing test must reset the launch count
 * first.
 */
#include <set>

#include "GunRig.h"
#include "framework/core/Extensions.h"
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/Projectile.h"
#include "framework/equipment/ThrowingWeapon.h"
#include "framework/equipment/Unarmed.h"

namespace Vardex::testing {

namespace {

// Counts its launches, and when.
class CountingProjectile : public engine::Behaviour, public Projectile {
public:
    // Static because the throw creates the projectile itself and the test holds no pointer to that
    // copy. The values carry over from one test to the next.
    static inline int launches = 0;
    static inline float launchTime = -1.0f;
    void Launch(LivingEntity*) override {
        ++launches;
        launchTime = engine::Time::GameTime();
    }
};

}  // namespace

// The player holding, as its "Pistol", an item made from a template the test builds; a target ahead.
class HeldItemsTest : public EquipmentTest {
protected:
    // Registers the template before Build and equips the item last, once the model has its
    // renderer. The result is null when the wielded item is not a T, so callers check it before
    // use.
    template <class T>
    T* HoldItem(const std::function<void(T&)>& set) {
        heldTemplate = std::make_unique<engine::Prefab>("FP Item", [&](engine::GameObject& root) {
            set(*root.AddComponent<T>());
            root.AddComponent<EquipmentPhysics>();
        });
        auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
        fp->m_FPItems = {{"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, heldTemplate->Root(), {}}};
        FPItemDatabase::SetDefault(fp);
        Build();
        engine::Transform* model = Extensions::FindDeepChild(handler->GetTransform(), "Model");
        handler->m_BaseSettings.Item = model->GetGameObject().AddComponent<engine::SkinnedMeshRenderer>();
        held = Make("Pistol");
        // The item must be in the inventory as well as in the hand, so that a throw can be seen to
        // use it up.
        inventory->AddItem(held, ItemContainerFlags::Hotbar);
        player->EquipItem.Try(held, true);
        Run(1.2f);  // the bare hands' unequip, then the wield
        return dynamic_cast<T*>(handler->CurrentItem());
    }
    void PlaceTarget(float distance) {
        engine::GameObject* target = engine::GameObject::Create("Target");
        // The box reaches half a metre towards the player, so adding 0.5 puts its near face at
        // `distance`.
        target->GetTransform().SetPosition({0.0f, 0.0f, distance + 0.5f});
        target->AddComponent<engine::BoxCollider>();
        dummy = target->AddComponent<Target>();
    }
    bool ModelShown() const { return handler->ItemModelTransform()->GetGameObject().ActiveSelf(); }
    void ThrowLong(float speed, float hideAt, float releaseAt);

    engine::Prefab thrown{"Thrown", [](engine::GameObject& root) {
                              root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
                              root.AddComponent<CountingProjectile>();
                          }};

    std::unique_ptr<engine::Prefab> heldTemplate;
    SaveableItemPtr held;
    Target* dummy = nullptr;
};

// LastFreeSwing is a position in m_Swings, 0 to 2, not the AnimationIndex of 10 to 12. Uses come
// 0.32 s apart, longer than the Cooldown of 0.3 s but well under ResetSwingsDelay, so no reset
// disturbs the loop.
TEST_F(HeldItemsTest, SwingsNeverRepeatInARowAndThePauseBringsBackTheFirstSwing) {
    auto* knife = HoldItem<MeleeWeapon>([](MeleeWeapon& m) {
        m.m_MeleeWeaponSettings.ResetSwingsIfNotUsed = true;
        m.m_MeleeWeaponSettings.ResetSwingsDelay = 1.0f;
        for (int i = 0; i < 3; ++i) {
            SwingData swing;
            swing.AnimationIndex = 10 + i;
            swing.Cooldown = 0.3f;
            m.m_Swings.push_back(swing);
        }
    });
    ASSERT_NE(knife, nullptr);
    std::set<int> used;
    // No swing has the index -1, so the first comparison cannot fail.
    int last = -1;
    for (int use = 0; use < 12; ++use) {
        ASSERT_TRUE(player->UseOnce.Try()) << use;
        if (use == 0) {
            EXPECT_EQ(knife->LastFreeSwing(), 0) << "the first swing first";
        }
        EXPECT_NE(knife->LastFreeSwing(), last) << use;
        last = knife->LastFreeSwing();
        used.insert(last);
        Run(0.32f);
    }
    EXPECT_EQ(used.size(), 3u);
    // Together with the last 0.32 s this makes a pause of 1.32 s, more than the 1 s after which
    // the first swing comes back.
    Run(1.0f);
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_EQ(knife->LastFreeSwing(), 0);
    EXPECT_EQ(knife->m_Swings[0].AnimationIndex, 10) << "the list keeps its order";
}

// The strike falls between 0.36 s and 0.42 s after the press. Its reach must cover a target face
// at 1 m and fall short of one at 2.5 m.
TEST_F(HeldItemsTest, AStrikeLandsAfterItsDelayWithinReachOnly) {
    auto* knife = HoldItem<MeleeWeapon>([](MeleeWeapon& m) {
        SwingData swing;
        swing.ImpactCamForce.Delay = 5.0f;  // stays queued where the test can see it
        m.m_Swings = {swing};
    });
    ASSERT_NE(knife, nullptr);
    PlaceTarget(1.0f);
    engine::Engine::Step(0.02f);
    const struct {
        float distance;
        bool hits;
    } cases[] = {{1.0f, true}, {2.5f, false}};
    for (const auto& c : cases) {
        dummy->GetTransform().SetPosition({0.0f, 0.0f, c.distance + 0.5f});
        dummy->hits.clear();
        Run(1.0f);  // the swing's Cooldown
        ASSERT_TRUE(player->UseOnce.Try());
        Run(0.36f);
        EXPECT_TRUE(dummy->hits.empty()) << "not before CastDelay";
        // Read just before the strike, because the force from the first case may still be queued
        // in the second. The difference is what counts.
        const int forces = handler->QueuedCameraForceCount();
        Run(0.06f);
        ASSERT_EQ(dummy->hits.size(), c.hits ? 1u : 0u) << c.distance;
        EXPECT_EQ(handler->QueuedCameraForceCount(), forces + (c.hits ? 1 : 0))
            << "impact kick only on a hit";
        if (c.hits) {
            EXPECT_FLOAT_EQ(dummy->hits[0].Delta, -15.0f);
            EXPECT_EQ(dummy->hits[0].DamageType, DamageType::Hit);
            EXPECT_EQ(dummy->hits[0].Source.Get(), player);
        }
    }
}

// Throws long at AnimThrowSpeed `speed`; the model must hide at `hideAt` and the projectile leave at
// `releaseAt` (seconds after the press), after which the item is used up.
void HeldItemsTest::ThrowLong(float speed, float hideAt, float releaseAt) {
    auto* throwable = HoldItem<ThrowingWeapon>([&](ThrowingWeapon& t) {
        t.m_ThrowingWeaponSettings.Projectile = thrown.Root();
        t.m_LongThrowSettings.AnimThrowSpeed = speed;
    });
    ASSERT_NE(throwable, nullptr);
    // Reset after the item is in hand and before the press, so the loop below counts launches of
    // this throw alone.
    CountingProjectile::launches = 0;
    const float start = engine::Time::GameTime();
    ASSERT_TRUE(player->UseOnce.Try());
    EXPECT_FALSE(player->UseOnce.Try()) << "thrown already";
    float hiddenAt = -1.0f;
    // Runs at most 150 steps of 0.01 s, or 1.5 s, so a throw that never releases ends in a failed
    // check. The tolerance of 0.015 s below is one and a half steps.
    for (int frame = 0; frame < 150 && CountingProjectile::launches == 0; ++frame) {
        engine::Engine::Step(0.01f);
        // Keeps the first moment the model was seen hidden; -1 stands for not yet and fails the
        // check if it never happens.
        if (hiddenAt < 0.0f && !ModelShown()) hiddenAt = engine::Time::GameTime() - start;
    }
    EXPECT_NEAR(hiddenAt, hideAt, 0.015f);
    ASSERT_EQ(CountingProjectile::launches, 1);
    EXPECT_NEAR(CountingProjectile::launchTime - start, releaseAt, 0.015f);
    // One more frame lets the item leave the inventory and the hand after the launch.
    engine::Engine::Step(0.02f);
    EXPECT_EQ(inventory->GetItemCount("Pistol"), 0) << "used up";
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
}

// Both delays are divided by the speed: 0.9 / 2 = 0.45 s for hiding the model and 1.0 / 2 = 0.5 s
// for the release.
TEST_F(HeldItemsTest, AFastThrowHidesTheModelAndReleasesEarlier) {
    ThrowLong(2.0f, 0.45f, 0.5f);
}

TEST_F(HeldItemsTest, AThrowSpeedOfZeroCountsAsOne) {
    ThrowLong(0.0f, 0.9f, 1.0f);
}

// The press is refused both right after the throw and at 0.16 s, when the model delay is over but
// the projectile is not yet out. A launch by 0.26 s can only follow the short SpawnDelay of 0.2 s,
// as a long throw at speed 1 releases after 1 s.
TEST_F(HeldItemsTest, AimingThrowsShortAtOnceAndUseThenDoesNothing) {
    auto* throwable = HoldItem<ThrowingWeapon>([&](ThrowingWeapon& t) {
        t.m_ThrowingWeaponSettings.Projectile = thrown.Root();
        t.m_ShortThrowSettings.ThrowVelocity = 4.0f;
        t.m_ShortThrowSettings.SpawnDelay = 0.2f;
        t.m_ShortThrowSettings.ModelDisableDelay = 0.1f;
    });
    ASSERT_NE(throwable, nullptr);
    CountingProjectile::launches = 0;
    ASSERT_TRUE(player->Aim.TryStart());
    EXPECT_TRUE(throwable->IsThrown());
    EXPECT_FALSE(player->UseOnce.Try());
    Run(0.16f);
    EXPECT_FALSE(player->UseOnce.Try());
    Run(0.1f);
    EXPECT_EQ(CountingProjectile::launches, 1) << "the short throw's own timing";
}

TEST_F(HeldItemsTest, BareHandsRaiseTheFistsFirstThenPunchAlternatingAndDropAgain) {
    engine::Prefab fists("FP Fists", [](engine::GameObject& root) {
        root.AddComponent<Unarmed>();
        root.AddComponent<EquipmentPhysics>();
    });
    auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
    // Must be set before Build, since the player already holds its bare hands when Build returns.
    fp->m_FPUnarmed.m_FPItemData = fists.Root();
    FPItemDatabase::SetDefault(fp);
    Build();
    auto* hands = dynamic_cast<Unarmed*>(handler->CurrentItem());
    ASSERT_NE(hands, nullptr);
    EXPECT_FALSE(player->UseOnce.Try()) << "Cooldown after the wield";
    // Just over the Cooldown, as are the waits between the punches.
    Run(1.02f);
    // The press reports failure although it has an effect, so its result alone does not tell
    // whether the arms came up.
    EXPECT_FALSE(player->UseOnce.Try()) << "the first press only raises the fists";
    EXPECT_TRUE(hands->ArmsAreVisible());
    std::vector<int> punches;
    for (int i = 0; i < 4; ++i) {
        Run(1.02f);
        ASSERT_TRUE(player->UseOnce.Try()) << i;
        punches.push_back(hands->LastPunchIndex());
    }
    EXPECT_EQ(punches, (std::vector<int>{1, 0, 1, 0}));
    // The arms stay up for a time between 2.9 s and 3.1 s, counted from the last punch. The four
    // punches alone take over 4 s, so counting from the moment the fists were raised would have
    // dropped them already.
    Run(2.9f);
    EXPECT_TRUE(hands->ArmsAreVisible());
    Run(0.2f);
    EXPECT_FALSE(hands->ArmsAreVisible()) << "ArmsShowDuration after the last use";
}

}  // namespace Vardex::testing
