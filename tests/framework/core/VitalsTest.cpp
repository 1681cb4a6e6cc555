// Health, damage, regeneration, fall damage and the player's stamina: the vitals components on a bus.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/AudioUtils.h"
#include "framework/core/EntityVitals.h"
#include "framework/core/PlayerVitals.h"
#include "framework/core/ShakeManager.h"

namespace Vardex {
namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::GameObject;

// The regeneration checks allow 10 * kFrame of error: at 10 points a second, one frame moves a
// value by 1 point, so growth may begin a frame early or late.
constexpr float kFrame = 0.1f;

AudioClipPtr TestClip(const std::string& name) {
    return AudioClip::Create(name, 1, 48000, std::vector<float>(4800, 0.1f));
}

// Compares clip pointers, so a clip created inside a test counts its own plays whatever else is in
// the history. Each comparison gives 0 or 1, and the sum is the number of plays.
int PlaysOf(const AudioClipPtr& clip) {
    int n = 0;
    for (const engine::AudioPlayRecord& r : engine::AudioSystem::Get().PlayHistory()) n += r.clip == clip;
    return n;
}

class VitalsTest : public engine::testing::EngineTest {
protected:
    // Puts the bus on the object before the vitals, and sets the audio source and runs configure
    // before the first frame, because the starting health is taken in that frame and would miss
    // later settings. configure is a plain function pointer, so a lambda passed to it cannot
    // capture; tests that need a local clip add it after Make returns.
    template <class Vitals, class Bus = LivingEntity>
    Vitals* Make(const char* name, void (*configure)(Vitals&) = nullptr) {
        GameObject* go = GameObject::Create(name);
        bus = go->AddComponent<Bus>();
        auto* vitals = go->AddComponent<Vitals>();
        vitals->m_AudioSource = go->AddComponent<engine::AudioSource>();
        if (configure) configure(*vitals);
        engine::Engine::Step(kFrame);  // Start: the tryer and the starting health
        return vitals;
    }
    static void Seconds(float s) { engine::Engine::StepSeconds(s, kFrame); }

    LivingEntity* bus = nullptr;
};

// One row of the table. health is written straight to the bus, change goes through
// ChangeHealth.Try, and approved and expected are the answer of Try and the health left after it.
struct HealthCase {
    const char* what;
    float health;
    HealthEventData change;
    bool approved;
    float expected;
};

TEST_F(VitalsTest, ChangeHealthKeepsHealthWithinItsRulesAndResistances) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<HealthCase> cases = {
        {"healing at full health is refused", 100, HealthEventData(10), false, 100},
        {"healing stops at 100", 99.5f, HealthEventData(10), true, 100},
        {"bullet resistance takes its share", 100, HealthEventData(-10, DamageType::Bullet), true, 91},
        {"damage stops at 0", 15, HealthEventData(-50, DamageType::Cut), true, 0},
        {"a dead creature takes no damage", 0, HealthEventData(-10), false, 0},
        {"a dead creature takes no healing", 0, HealthEventData(10), false, 0},
        {"a delta that is not a number is refused", 50, HealthEventData(nan), false, 50},
        {"an unknown damage type is not resisted", 50, HealthEventData(-10, static_cast<DamageType>(42)),
         true, 40},
    };
    // One creature serves all the rows, and no frame runs inside the loop, so regeneration cannot
    // move a value between Set and the check. The default bullet resistance is a tenth, so a hit
    // of 10 costs 9; damage type 42 has no resistance of its own and costs the full 10.
    Make<GenericVitals>("Zombie");
    for (const HealthCase& c : cases) {
        bus->Health.Set(c.health);
        EXPECT_EQ(bus->ChangeHealth.Try(c.change), c.approved) << c.what;
        EXPECT_FLOAT_EQ(bus->Health.Get(), c.expected) << c.what;
    }
}

struct DeltaListener {
    float seen = 0.0f;
    void OnChanged(const HealthEventData& d) { seen = d.Delta; }
};

// Resistance is applied to the health and not to the event: the listener is handed -10 while the
// health drops by 9 to 91. Code that needs the real loss has to compare Health before and after.
TEST_F(VitalsTest, ListenersSeeTheDamageAsTriedNotAsResisted) {
    Make<GenericVitals>("Zombie");
    DeltaListener listener;
    bus->ChangeHealth.AddListener({&listener, &DeltaListener::OnChanged});
    bus->ChangeHealth.Try(HealthEventData(-10, DamageType::Bullet));
    EXPECT_FLOAT_EQ(bus->Health.Get(), 91.0f);
    EXPECT_FLOAT_EQ(listener.seen, -10.0f);
    // The listener is a local whose address the bus holds, so it is taken off before it goes out
    // of scope.
    bus->ChangeHealth.RemoveListener({&listener, &DeltaListener::OnChanged});
}

// The hit of 1 alone would leave more than 149, but every approved change clamps the result to
// 100, so the first scratch costs this creature 50 points.
TEST_F(VitalsTest, MaxHealthIsTheStartButNotTheCeiling) {
    Make<GenericVitals>("Brute", [](GenericVitals& v) { v.m_MaxHealth = 150; });
    EXPECT_EQ(bus->Health.Get(), 150.0f);
    bus->ChangeHealth.Try(HealthEventData(-1));
    EXPECT_EQ(bus->Health.Get(), 100.0f);
}

// With the generic resistance at 0 the hit costs exactly 50. The pause of 2 s covers the check at
// 1.9 s; at 3 s one second of growth at 10 a second gives 60, and the following 10 s would
// overshoot 100 if growth were not capped.
TEST_F(VitalsTest, HealthGrowsBackAfterThePauseAtTheSetSpeed) {
    Make<GenericVitals>("Zombie", [](GenericVitals& v) {
        v.m_DamageResistance.m_GenericResistance = 0;
        v.m_HealthRegeneration.m_Pause = 2;
        v.m_HealthRegeneration.m_Speed = 10;
    });
    bus->ChangeHealth.Try(HealthEventData(-50));
    Seconds(1.9f);
    EXPECT_FLOAT_EQ(bus->Health.Get(), 50.0f) << "still paused";
    Seconds(1.1f);  // 3 s after the hit: 1 s of growing back
    EXPECT_NEAR(bus->Health.Get(), 60.0f, 10 * kFrame + 0.01f);
    Seconds(10.0f);
    EXPECT_EQ(bus->Health.Get(), 100.0f);

    // The 5 s wait is longer than the 2 s pause, so it is the health of 0 that keeps regeneration
    // off here, not the pause.
    bus->Health.Set(0);
    Seconds(5.0f);
    EXPECT_EQ(bus->Health.Get(), 0.0f) << "the dead do not heal";
}

TEST_F(VitalsTest, DisabledRegenerationLeavesHealthAlone) {
    Make<GenericVitals>("Zombie", [](GenericVitals& v) { v.m_HealthRegeneration.m_Enabled = false; });
    bus->ChangeHealth.Try(HealthEventData(-50));
    Seconds(10.0f);
    // The default generic resistance of a tenth turns 50 into 45, and 100 - 45 = 55 is still there
    // 10 s later.
    EXPECT_FLOAT_EQ(bus->Health.Get(), 55.0f);
}

TEST_F(VitalsTest, HardLandingsCostHealthAndAlwaysPlayTheFallSound) {
    const AudioClipPtr thud = TestClip("thud");
    Make<EntityVitals>("Zombie", [](EntityVitals& v) { v.m_HealthRegeneration.m_Enabled = false; });
    auto* vitals = bus->GetComponent<EntityVitals>();
    // Added after Make, because the configure lambda cannot capture the local clip.
    vitals->m_FallDamageAudio.m_Clips.Add(thud);

    // A landing at 3.9 is below the harmful range: no damage and no sound. One at 7.5 costs 50,
    // less a tenth for resistance, which leaves 55.
    bus->FallImpact.Send(3.9f);
    EXPECT_EQ(bus->Health.Get(), 100.0f);
    EXPECT_EQ(PlaysOf(thud), 0);
    bus->FallImpact.Send(7.5f);  // 50 before resistance
    EXPECT_FLOAT_EQ(bus->Health.Get(), 55.0f);
    EXPECT_EQ(PlaysOf(thud), 1);
    bus->Health.Set(0);
    bus->FallImpact.Send(20.0f);
    EXPECT_EQ(PlaysOf(thud), 2) << "played whether or not the damage went through";
}

// The interval is measured from the last scream: the hit at 0.5 s stays silent, the one at 1.1 s
// is heard.
TEST_F(VitalsTest, ScreamsAtMostOncePerInterval) {
    const AudioClipPtr scream = TestClip("scream");
    Make<EntityVitals>("Zombie", [](EntityVitals& v) { v.m_TimeBetweenScreams = 1.0f; });
    bus->GetComponent<EntityVitals>()->m_HurtAudio.m_Clips.Add(scream);
    bus->ChangeHealth.Try(HealthEventData(-5));
    Seconds(0.5f);
    bus->ChangeHealth.Try(HealthEventData(-5));
    EXPECT_EQ(PlaysOf(scream), 1);
    Seconds(0.6f);
    bus->ChangeHealth.Try(HealthEventData(-5));
    bus->ChangeHealth.Try(HealthEventData(5));
    EXPECT_EQ(PlaysOf(scream), 2) << "healing does not scream";
}

class StaminaTest : public VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        vitals = Make<PlayerVitals, Player>("Player");
        // Valid because Make was asked for a Player as the bus; the base fixture keeps it as a
        // LivingEntity.
        player = static_cast<Player*>(bus);
    }
    void TearDown() override {
        // The hook is static and would otherwise carry over into the tests that follow.
        PlayerVitals::s_StaminaTakePerUse = nullptr;
        VitalsTest::TearDown();
    }
    PlayerVitals* vitals = nullptr;
    Player* player = nullptr;
};

// Running costs 30 a second, so 100 is used up after about 3.3 s. The refused start counts as an
// effort too: growth begins 2 s after it, and 3 s after it the stamina is about 10.
TEST_F(StaminaTest, RunningDrainsStaminaWhichGrowsBackAfterThePause) {
    ASSERT_TRUE(player->Run.TryStart());
    Seconds(1.0f);
    EXPECT_NEAR(player->Stamina.Get(), 70.0f, 0.01f);
    Seconds(5.0f);
    EXPECT_EQ(player->Stamina.Get(), 0.0f) << "never below 0";
    player->Run.ForceStop();
    EXPECT_FALSE(player->Run.TryStart()) << "no run without stamina";
    Seconds(1.9f);
    EXPECT_EQ(player->Stamina.Get(), 0.0f) << "the refused run restarted the pause";
    Seconds(1.1f);
    EXPECT_NEAR(player->Stamina.Get(), 10.0f, 10 * kFrame + 0.01f);
    Seconds(20.0f);
    EXPECT_EQ(player->Stamina.Get(), 100.0f) << "never above 100";
}

// A jump costs 15: from 50 it leaves 35, and from 10 it is clamped to 0 instead of going to -5.
TEST_F(StaminaTest, AJumpTakesItsShareButNeverBelowZero) {
    player->Stamina.Set(10);
    player->Jump.ForceStart();
    EXPECT_EQ(player->Stamina.Get(), 0.0f);
    player->Jump.ForceStop();
    player->Stamina.Set(50);
    player->Jump.ForceStart();
    EXPECT_EQ(player->Stamina.Get(), 35.0f);
}

// The first breath comes when the stamina runs out at about 3.3 s. At 9 s it has not been
// repeated, and by 16 s it has been played exactly once more.
TEST_F(StaminaTest, OutOfBreathPlaysTheHeavyBreathingOncePerDuration) {
    const AudioClipPtr breath = TestClip("breath");
    GameObject* audio = GameObject::Create("Audio");
    audio->AddComponent<AudioUtils>()->m_2DAudioSource = audio->AddComponent<engine::AudioSource>();
    vitals->m_BreathingHeavyAudio.m_Clips.Add(breath);
    player->Run.TryStart();
    Seconds(4.0f);  // empty after 3.3 s
    EXPECT_EQ(PlaysOf(breath), 1);
    Seconds(5.0f);
    EXPECT_EQ(PlaysOf(breath), 1);
    Seconds(7.0f);
    EXPECT_EQ(PlaysOf(breath), 2);
}

// Ignores the item, so it also works for this player, who has none equipped.
float SpendsFive(const engine::Ref<EquipmentItem>&) {
    return 5.0f;
}

// The value returned by the hook only restarts the pause; the 5 points are not taken here, or the
// last check would miss by 5. Without the pause, 1.5 s of growth would add about 15.
TEST_F(StaminaTest, UsingAnItemThatSpendsStaminaHoldsTheRegenerationBack) {
    player->Stamina.Set(50);
    Seconds(3.0f);  // past the first pause
    const float growing = player->Stamina.Get();
    ASSERT_GT(growing, 50.0f);
    struct Use {
        void OnUse() {}
    } use;
    player->UseOnce.AddListener({&use, &Use::OnUse});
    PlayerVitals::s_StaminaTakePerUse = &SpendsFive;
    player->UseOnce.Try();
    Seconds(1.5f);
    EXPECT_NEAR(player->Stamina.Get(), growing, 10 * kFrame + 0.01f);
    player->UseOnce.RemoveListener({&use, &Use::OnUse});
}

// The blast is 5 away with a reach of 10, so its strength is a half, and the volume drops by 0.5 *
// 0.75 to 0.625. It climbs by 0.15 a second, which brings it back to 1 after 2.5 s, well inside
// the 6 s waited.
TEST_F(StaminaTest, AnExplosionNearbyRingsInTheEarsAndTheVolumeRecovers) {
    const AudioClipPtr ring = TestClip("ring");
    vitals->m_EarRingingAudio.m_Clips.Add(ring);
    ShakeManager::ShakeEvent.Send(ShakeEventData({5, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f - 0.5f * 0.75f);
    EXPECT_EQ(PlaysOf(ring), 1);
    Seconds(1.0f);
    EXPECT_NEAR(engine::AudioListener::Volume(), 0.625f + 0.15f, 0.02f);
    Seconds(5.0f);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);

    // A reach of 0 must not end up as a divisor for the distance; the volume stays at 1.
    ShakeManager::ShakeEvent.Send(ShakeEventData({5, 0, 0}, 0, 1, ShakeType::Explosion));
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f) << "a shake that reaches nowhere rings nothing";
}

}  // namespace
}  // namespace Vardex
