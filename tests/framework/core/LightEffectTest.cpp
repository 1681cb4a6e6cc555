// Light effects: switching on and off with fades, pulses, and a fade that is asked to turn back.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "framework/core/LightEffect.h"

namespace Vardex {
namespace {

using engine::GameObject;

// Twenty frames make a second, so the default fades of 0.5 s take ten frames. Tests that need a
// finished fade step at least one frame more, which absorbs rounding in the summed time.
constexpr float kFrame = 0.05f;

class LightEffectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Muzzle Flash");
        // The light hangs on a child and exists before the effect is added, so it is there when
        // the effect wakes and switches its lights off.
        light = GameObject::Create("Light", &root->GetTransform())->AddComponent<engine::Light>();
        effect = root->AddComponent<LightEffect>();
        effect->m_Intensity = 2.0f;
        effect->m_Range = 3.0f;
    }
    // The effect writes to the light as frames run, so a test steps at least once between a call
    // and a check of the light.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    engine::Light* light = nullptr;
    LightEffect* effect = nullptr;
};

TEST_F(LightEffectTest, PlaysAtOnceOrFadesIn) {
    EXPECT_FALSE(light->Enabled()) << "switched off when created";
    effect->Play(false);
    Frames(1);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    EXPECT_FLOAT_EQ(light->range, 3.0f);
    EXPECT_EQ(light->color, effect->m_Color);

    effect->Stop(false);
    Frames(1);
    EXPECT_TRUE(light->Enabled()) << "a stop without fade leaves the lights on, dark";
    EXPECT_EQ(light->intensity, 0.0f);

    effect->Play(true);  // m_FadeInTime 0.5
    // Five frames are 0.25 s, half of the fade, so the intensity is half of 2.0.
    Frames(5);
    EXPECT_NEAR(light->intensity, 1.0f, 0.01f);
    Frames(6);
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    effect->SetIntensityMultiplier(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
}

TEST_F(LightEffectTest, AOncePulseSwellsOnceThenFadesAway) {
    effect->m_Pulse.Enabled = true;
    // The pulse lasts four frames, with its top in the middle at 0.1 s. The mode is left at its
    // default, a single pulse.
    effect->m_Pulse.Duration = 0.2f;
    effect->m_Pulse.IntensityAmplitude = 2.0f;
    effect->m_Pulse.RangeAmplitude = 1.0f;
    effect->Play(false);
    Frames(1);  // pulse time 0
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    Frames(2);  // pulse time 0.1: the top
    // 2 x (1 + 2) = 6 for the intensity. The range has amplitude 1, so 3 x (1 + 1) = 6.
    EXPECT_NEAR(light->intensity, 6.0f, 1e-4f) << "amplitude 2 triples the intensity";
    EXPECT_NEAR(light->range, 6.0f, 1e-4f);
    // Pulse time would now be 0.25, past the duration of 0.2. The effect counts as stopped, but
    // the light stays enabled while it fades.
    Frames(3);
    EXPECT_FALSE(effect->IsPlaying()) << "one swell, then it stops";
    EXPECT_TRUE(light->Enabled());
    Frames(10);  // m_FadeOutTime 0.5
    EXPECT_FALSE(light->Enabled());
    EXPECT_EQ(light->intensity, 0.0f);
}

TEST_F(LightEffectTest, PlayWhilePlayingDoesNotRestartTheLoopingPulse) {
    effect->m_Pulse.Enabled = true;
    effect->m_Pulse.Mode = LightEffect::PlayMode::Loop;
    effect->m_Pulse.Duration = 1.0f;
    effect->m_Pulse.IntensityAmplitude = 1.0f;
    effect->Play(false);
    // The first frame shows pulse time 0, so eleven frames are needed to reach 10 x 0.05 = 0.5.
    // The top is 2 x (1 + 1) = 4.
    Frames(11);  // pulse time 0.5: the top
    const float top = light->intensity;
    EXPECT_NEAR(top, 4.0f, 1e-3f);
    effect->Play(false);
    Frames(1);
    // A restarted pulse would show its starting intensity of 2 here.
    EXPECT_GT(light->intensity, 3.9f) << "not back at the start of the pulse";
    // Two more seconds, twice the pulse's duration, so a pulse that does not loop would have
    // ended.
    Frames(40);
    EXPECT_TRUE(effect->IsPlaying()) << "a looping pulse plays until stopped";
}

TEST_F(LightEffectTest, WithoutPulseTheEffectPlaysUntilStopped) {
    effect->Play(false);
    Frames(100);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    effect->Stop(true);
    Frames(11);
    EXPECT_FALSE(light->Enabled());
}

TEST_F(LightEffectTest, PlayDuringAFadeOutShowsTheLightAtFullIntensity) {
    effect->Play(false);
    Frames(1);
    effect->Stop(true);
    Frames(2);
    // Confirms that the fade-out is under way before Play interrupts it. Without that the test
    // would prove nothing.
    EXPECT_LT(light->intensity, 2.0f);
    effect->Play(false);  // rapid fire: the next flash
    // One second is twice the fade-out time, so a fade still running from the earlier Stop would
    // have switched the light off by now.
    Frames(20);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->intensity, 2.0f) << "the old fade-out must not darken the new flash";
}

TEST_F(LightEffectTest, StopDuringAFadeInKeepsTheLightDark) {
    effect->Play(true);
    Frames(2);
    EXPECT_GT(light->intensity, 0.0f);
    effect->Stop(false);
    // Again twice the fade time, long enough for a leftover fade-in to reach full intensity.
    Frames(20);
    EXPECT_EQ(light->intensity, 0.0f) << "the old fade-in must not light it again";
    EXPECT_EQ(effect->Weight(), 0.0f);
}

TEST_F(LightEffectTest, PlayOnAwakeFadesIn) {
    GameObject* go = GameObject::Create("Fire");
    // Inactive while it is put together, so the effect wakes only after its light exists and
    // m_PlayOnAwake is set.
    go->SetActive(false);
    auto* fire = go->AddComponent<LightEffect>();
    auto* flame = GameObject::Create("Flame", &go->GetTransform())->AddComponent<engine::Light>();
    fire->m_PlayOnAwake = true;
    fire->m_Noise.Enabled = true;
    go->SetActive(true);
    EXPECT_TRUE(fire->IsPlaying());
    // One second lies past the fade-in, so what still moves the intensity around its default of 1
    // is the noise, by up to 0.05. The extra 1e-3 is for rounding.
    Frames(20);
    EXPECT_TRUE(flame->Enabled());
    EXPECT_NEAR(flame->intensity, 1.0f, 0.05f + 1e-3f) << "noise moves it by at most its share";
}

}  // namespace
}  // namespace Vardex
