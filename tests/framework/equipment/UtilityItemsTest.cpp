/*
 * Plays healing items and a flashlight through a complete player rig, from the request to its
 * visible result. A test registers first-person templates in the default FPItemDatabase, calls
 * Build, and then asks the player to heal, equip or use. Stepping the engine lets the equipping
 * and the delays run, after which health, backpack counts, the held item or the light are read.
 * The order matters: templates and their settings have to be ready before Build.
 */
#include "EquipmentRig.h"
#include "engine/core/Lifetime.h"
#include "framework/core/GenericVitals.h"
#include "framework/core/LightEffect.h"
#include "framework/equipment/Flashlight.h"
#include "framework/equipment/HealingItem.h"
#include "framework/equipment/HealsManager.h"

namespace Vardex::testing {

// The rig's player with health, a heals manager and two first-person templates more: bandages heal 20
// (GiveHealthDelay 1 s, the animation at double speed) and a knife that is no healing item.
class HealingTest : public EquipmentTest {
protected:
    // The templates are made here but registered later, in BuildHealer, which leaves a test room
    // to change a template's settings in between.
    void SetUp() override {
        EquipmentTest::SetUp();
        bandageTemplate = std::make_unique<engine::Prefab>("FP Bandage", [this](engine::GameObject& root) {
            auto* bandage = root.AddComponent<HealingItem>();
            bandage->m_HealingSettings = {2.0f, 0.0f, 1.0f, 20.0f, 20.0f};
            root.AddComponent<EquipmentPhysics>();
        });
        knifeTemplate = std::make_unique<engine::Prefab>("FP Knife", [](engine::GameObject& root) {
            root.AddComponent<EquipmentItem>();
            root.AddComponent<EquipmentPhysics>();
        });
    }
    // Extends a copy of the default database, so the rig's own entries remain available beside the
    // two new ones. The copy has to become the default before Build creates the player. At the end
    // the pistol is in hand and health is 50, leaving room for a full heal of 20.
    void BuildHealer() {
        auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
        fp->m_FPItems.push_back(
            {"Bandage", FPItem::InstantiateMethod::ReplaceCurrentItem, bandageTemplate->Root(), {}});
        fp->m_FPItems.push_back(
            {"Knife", FPItem::InstantiateMethod::ReplaceCurrentItem, knifeTemplate->Root(), {}});
        FPItemDatabase::SetDefault(fp);
        Build();
        // With regeneration running, health would rise by itself and the exact comparisons with 50
        // and 70 would fail.
        player->GetGameObject().AddComponent<GenericVitals>()->m_HealthRegeneration.m_Enabled = false;
        heals = player->GetGameObject().AddComponent<HealsManager>();
        pistol = Make("Pistol");
        inventory->AddItem(pistol, ItemContainerFlags::Hotbar);
        player->EquipItem.Try(pistol, true);
        Run(1.2f);
        player->Health.Set(50.0f);
    }
    int Bandages() { return Backpack()->GetItemCount("Bandage"); }
    // Gives null both with empty hands and while another kind of item, such as the pistol, is
    // held.
    HealingItem* HeldBandage() const { return dynamic_cast<HealingItem*>(handler->CurrentItem()); }
    // Steps until the bandage is held; false after two seconds.
    bool WaitForBandage() {
        for (int frame = 0; frame < 200 && !HeldBandage(); ++frame) engine::Engine::Step(0.01f);
        return HeldBandage() != nullptr;
    }

    // A new world for the next case of a table.
    void Fresh() {
        // Also replaces the templates, so a change made to one before this call is lost. The heals
        // and pistol members still refer to the old world until BuildHealer runs again.
        TearDown();
        SetUp();
    }
    std::unique_ptr<engine::Prefab> bandageTemplate, knifeTemplate;
    HealsManager* heals = nullptr;
    SaveableItemPtr pistol;
};

TEST_F(HealingTest, AHealGivesHealthAfterTheAnimationDelayThenUsesOneUnitAndGivesBackTheGun) {
    for (const float speed : {2.0f, 0.0f}) {  // a speed of 0 counts as 1
        if (speed != 2.0f) Fresh();
        // Set on the template before the player is built, so that the bandage made from it later
        // carries this speed.
        bandageTemplate->Root()->GetComponent<HealingItem>()->m_HealingSettings.UseAnimSpeed = speed;
        BuildHealer();
        inventory->AddItem("Bandage", 2, ItemContainerFlags::Storage);
        ASSERT_TRUE(player->Healing.TryStart());
        ASSERT_TRUE(WaitForBandage());
        const float wielded = engine::Time::GameTime();
        // The delay of 1 s is divided by the animation speed: 1 / 2 = 0.5 s, and with the speed of
        // 0 counted as 1, 1 / 1 = 1 s.
        const float healAt = speed > 0.0f ? 0.5f : 1.0f;
        // -1 means not seen yet. If the event does not come within the 300 steps (3 s), the value
        // stays -1 and the comparison below fails instead of the loop hanging.
        float healedAt = -1.0f, endedAt = -1.0f;
        for (int frame = 0; frame < 300 && endedAt < 0.0f; ++frame) {
            engine::Engine::Step(0.01f);
            const float t = engine::Time::GameTime() - wielded;
            if (healedAt < 0.0f && player->Health.Get() > 50.0f) healedAt = t;
            if (!player->Healing.Active()) endedAt = t;
        }
        EXPECT_NEAR(healedAt, healAt, 0.025f) << speed;
        // The end comes after 1 s at both speeds: the animation speed moves the moment health is
        // given, not the length of the heal.
        EXPECT_NEAR(endedAt, 1.0f, 0.025f) << speed;
        EXPECT_FLOAT_EQ(player->Health.Get(), 70.0f);
        EXPECT_EQ(Bandages(), 1) << "one unit per heal";
        Run(1.2f);
        EXPECT_EQ(player->EquippedItem.Get(), pistol);
    }
}

TEST_F(HealingTest, HealingIsRefusedWhenItCannotHealAndNothingIsEquipped) {
    const struct {
        const char* why;
        float health;
        const char* item;
        bool running;
    } cases[] = {{"full health", 100.0f, "Bandage", false},
                 {"nothing in the backpack", 50.0f, nullptr, false},
                 {"no healing item in the backpack", 50.0f, "Knife", false},
                 {"running", 50.0f, "Bandage", true}};
    for (const auto& c : cases) {
        if (&c != cases) Fresh();
        BuildHealer();
        player->Health.Set(c.health);
        if (c.item) inventory->AddItem(c.item, 1, ItemContainerFlags::Storage);
        // Forced after the rig is built and the pistol drawn, so running is the one thing that
        // stands in the way of this heal.
        if (c.running) player->Run.ForceStart();
        EXPECT_FALSE(player->Healing.TryStart()) << c.why;
        // The wait is as long as the one for drawing the pistol, so a swap that began in spite of
        // the refusal would show.
        Run(1.2f);
        EXPECT_EQ(player->EquippedItem.Get(), pistol) << c.why;
    }
}

TEST_F(HealingTest, AHealCutShortEndsHealingAndUsesNothing) {
    const char* const ways[] = {"swapped", "destroyed"};
    for (const char* way : ways) {
        if (way != ways[0]) Fresh();
        BuildHealer();
        inventory->AddItem("Bandage", 2, ItemContainerFlags::Storage);
        ASSERT_TRUE(player->Healing.TryStart());
        ASSERT_TRUE(WaitForBandage());
        // The string_view compares the text; comparing the two char pointers directly would
        // compare addresses.
        if (std::string_view(way) == "swapped")
            player->EquipItem.Try(pistol, true);
        else
            engine::Destroy(&HeldBandage()->GetGameObject());
        engine::Engine::Step(0.01f);
        EXPECT_FALSE(player->Healing.Active()) << way;
        // Health would have come 0.5 s after the bandage was in hand. Waiting 1.5 s shows that the
        // interrupted heal does not deliver late, and that no unit is taken for it either.
        Run(1.5f);
        EXPECT_FLOAT_EQ(player->Health.Get(), 50.0f) << way;
        EXPECT_EQ(Bandages(), 2) << way;
        EXPECT_TRUE(player->Healing.TryStart()) << way << ": the next heal is not blocked";
    }
}

TEST_F(HealingTest, AHeldMedkitCannotStartASecondHeal) {
    BuildHealer();
    inventory->AddItem("Bandage", 2, ItemContainerFlags::Storage);
    // Equipping works on the stored object itself, so it is fetched from its slot rather than made
    // anew.
    const SaveableItemPtr bandage = Backpack()->Slots()[0]->Item();
    player->EquipItem.Try(bandage, true);
    ASSERT_TRUE(WaitForBandage());
    Run(1.5f);  // its own heal (outside Healing) is over
    EXPECT_FALSE(player->Healing.TryStart()) << "equipping the held item again fails";
    EXPECT_FALSE(player->Healing.Active());
}

// The torch prefab is local and has to outlive the flashlight made from it, so everything happens
// within this one body.
TEST_F(EquipmentTest, AFlashlightTurnsOnAfterTheSwitchDelayAndRefusesASecondPressMeanwhile) {
    engine::Prefab torch("FP Flashlight", [](engine::GameObject& root) {
        auto* flashlight = root.AddComponent<Flashlight>();
        flashlight->m_FlashlightSettings.Light =
            engine::GameObject::Create("Beam", &root.GetTransform())->AddComponent<LightEffect>();
        root.AddComponent<EquipmentPhysics>();
    });
    auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
    // Replaces the copied list instead of adding to it: the Pistol item now brings up the
    // flashlight, and no new item definition is needed.
    fp->m_FPItems = {{"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, torch.Root(), {}}};
    FPItemDatabase::SetDefault(fp);
    Build();
    player->EquipItem.Try(Make("Pistol"), true);
    Run(1.2f);
    auto* flashlight = dynamic_cast<Flashlight*>(handler->CurrentItem());
    ASSERT_NE(flashlight, nullptr);
    LightEffect* beam = flashlight->m_FlashlightSettings.Light.Get();
    ASSERT_TRUE(player->UseOnce.Try());
    // 0.3 s after the press the light is still off and a second press is refused. At 0.3 + 0.24 =
    // 0.54 s it is on, so the refused press neither cancelled nor restarted the delay.
    Run(0.3f);
    EXPECT_FALSE(player->UseOnce.Try()) << "within SwitchDuration";
    EXPECT_FALSE(beam->IsPlaying());
    Run(0.24f);
    EXPECT_TRUE(beam->IsPlaying());
    EXPECT_TRUE(flashlight->SwitchedOn());
    // The next accepted press switches the other way, with the same delay before the beam goes
    // out.
    ASSERT_TRUE(player->UseOnce.Try());
    Run(0.54f);
    EXPECT_FALSE(beam->IsPlaying());
}

}  // namespace Vardex::testing
