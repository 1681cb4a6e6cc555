// The sound and vibration switches and the next-gun progress display.

#include "ProgressionTest.h"
#include "engine/core/Transform.h"
#include "game/combat/GunController.h"
#include "game/progression/NextGunProgressUI.h"

namespace progressiontest {
namespace {

// Adds nothing to the base fixture, so each test has to store its record before it calls Store(),
// whose single step runs the Start methods that read it.
class SettingsTest : public ProgressionTest {};

TEST_F(SettingsTest, AStoredSoundOffMutesEveryListedSourceAtTheStartAndTheSwitchKeepsTheOtherFields) {
    PlayerData record;
    record.isSoundEnable = false;
    record.playerCurrancy = 40;
    record.isVibrateEnable = false;
    StoreRecord(record);
    GunStore store = Store();
    for (const auto& source : store.sources) EXPECT_TRUE(source->mute);
    EXPECT_TRUE(Shown(store.sound->audioDisableUI));
    EXPECT_FALSE(Shown(store.sound->audioEnableUI));
    // Read back from the disk: applying the stored choice at the start must not save the switch as
    // on again.
    EXPECT_FALSE(StoredPlayer().isSoundEnable);
    EXPECT_FALSE(PlayerVibrationManager::isVibrate);
    EXPECT_TRUE(Shown(store.vibration->vibrateOffUI));
    EXPECT_FALSE(Shown(store.vibration->vibrateOnUI));

    // Slow motion re-pitches the listed sources; muting and pitch are independent.
    store.sound->SlowMotionAudio(0.2f);
    for (const auto& source : store.sources) EXPECT_FLOAT_EQ(source->Pitch(), 0.2f);
    // Unmuting has to leave the slowed pitch of 0.2 alone, so a switch pressed during slow motion
    // does not end it for the sources.
    store.sound->EnableSound();
    for (const auto& source : store.sources) {
        EXPECT_FALSE(source->mute);
        EXPECT_FLOAT_EQ(source->Pitch(), 0.2f);
    }
    store.sound->SlowMotionAudio(1.0f);
    // The switch saves the whole record, so the 40 and the vibration choice stored at the top have
    // to come through with just the sound field changed.
    EXPECT_TRUE(StoredPlayer().isSoundEnable);
    EXPECT_EQ(StoredPlayer().playerCurrancy, 40);
    EXPECT_FALSE(StoredPlayer().isVibrateEnable);

    // A destroyed source is skipped; the list can be replaced by every source of the scene.
    engine::DestroyImmediate(&store.sources[0]->GetGameObject());
    // The list still has an entry for the destroyed source, whose reference is now empty; the loop
    // has to step over it and still reach source 1.
    store.sound->DisableSound();
    EXPECT_TRUE(store.sources[1]->mute);
    store.sound->SetAllAudioSourceInTheScene();
    EXPECT_EQ(store.sound->sceneAudioSrcs.size(), 2u);
}

TEST_F(SettingsTest, VibrationIsOnByDefaultItsButtonVibratesOnceAndWhenOffShotsNeverVibrate) {
    GunStore store = Store();
    EXPECT_TRUE(PlayerVibrationManager::isVibrate);
    EXPECT_TRUE(StoredPlayer().isVibrateEnable);
    EXPECT_TRUE(Shown(store.vibration->vibrateOnUI));
    // Starting with vibration on must not vibrate by itself; this zero is the baseline for the
    // counts below.
    EXPECT_EQ(engine::Handheld::VibrationCount(), 0);

    store.vibration->DisableVibrateSettings();
    EXPECT_FALSE(StoredPlayer().isVibrateEnable);
    EXPECT_EQ(engine::Handheld::VibrationCount(), 0);
    GunController* gun = store.guns[0].Get();
    // Calls the effects of a shot directly, without aiming or ammunition, so the unchanged count
    // depends on the switch alone.
    gun->FireFX();
    EXPECT_EQ(engine::Handheld::VibrationCount(), 0);

    store.vibration->EnableVibrateSettings();
    // The one vibration comes from the switch itself, since no shot was fired after it; switching
    // off added none.
    EXPECT_EQ(engine::Handheld::VibrationCount(), 1);
    EXPECT_TRUE(StoredPlayer().isVibrateEnable);
    EXPECT_TRUE(Shown(store.vibration->vibrateOnUI));
    EXPECT_FALSE(Shown(store.vibration->vibrateOffUI));
}

// Display() overwrites holder and label, so after a second call they point at the newest display's
// objects while the earlier display stays in the scene.
class NextGunProgressTest : public ProgressionTest {
protected:
    NextGunProgressUI* Display(int32_t goal, int32_t start = 0) {
        engine::GameObject* go = engine::GameObject::Create("Next Gun");
        holder = engine::GameObject::Create("Next Gun Picture");
        label = engine::GameObject::Create("Percentage")->AddComponent<engine::Text>();
        auto* display = go->AddComponent<NextGunProgressUI>();
        display->NextGunHolder = holder;
        display->percentageText = label;
        display->goalPerenctageValue = goal;
        display->percantageValue = start;
        // The goal and start value are set before this step because Start reads them; a goal of
        // 60, for example, gives 1.3 / 60 seconds for each count.
        engine::Engine::Step();  // Start
        return display;
    }
    void StepSeconds(float seconds) {
        // Frames of 1/600 s are finer than one count to a hundred (0.013 s, about 8 frames). The
        // small margin keeps float error in the sum from adding a frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 600.0f) engine::Engine::Step(1.0f / 600.0f);
    }
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Text> label;
};

TEST_F(NextGunProgressTest, ACountToSixtyTakesTheAnimationTimeAndStaysThere) {
    NextGunProgressUI* display = Display(60);
    EXPECT_FLOAT_EQ(display->timetochangeText, 1.3f / 60.0f);
    StepSeconds(0.65f);
    // Half of the 1.3 seconds gives half of 60; the tolerance of one allows for counts that land a
    // frame late.
    EXPECT_NEAR(display->percantageValue, 30, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(label->GetText(), "60%");
    EXPECT_FLOAT_EQ(holder->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
}

TEST_F(NextGunProgressTest, AtAHundredThePictureGrowsAndTheLabelGoesAfterOneAndAHalfSeconds) {
    NextGunProgressUI* display = Display(100);
    // Each count waits from the frame the previous one landed in, so a count can run a frame late.
    float elapsed = 0.0f;
    // The two-second limit makes a display that stalls fail the check below instead of looping for
    // ever.
    for (; display->percantageValue < 100 && elapsed < 2.0f; elapsed += 1.0f / 600.0f)
        StepSeconds(1.0f / 600.0f);
    EXPECT_NEAR(elapsed, 1.3f, 0.2f);
    EXPECT_EQ(label->GetText(), "100%");
    // At 1.31 seconds the growth has reached its final 1.81, but the label's 1.5 seconds are not
    // over; the further 0.2 seconds make 1.51 and hide it.
    StepSeconds(1.31f);
    EXPECT_NEAR(holder->GetTransform().LocalScale().x, 1.81f, 1e-4f);
    EXPECT_NEAR(holder->GetTransform().LocalScale().z, 1.81f, 1e-4f);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(NextGunProgressTest, AStartAtTheGoalShowsItAfterOneWaitAndAGoalOfZeroShowsItAtOnce) {
    NextGunProgressUI* atGoal = Display(40, 55);
    EXPECT_EQ(label->GetText(), "");
    // One wait for a goal of 40 is 1.3 / 40 = 0.0325 s, plus a margin. The start value 55 lies
    // above the goal, so the display drops to 40 and 55 is not shown.
    StepSeconds(1.3f / 40.0f + 0.01f);
    EXPECT_EQ(label->GetText(), "40%");
    EXPECT_EQ(atGoal->percantageValue, 40);

    // No further stepping here: with a goal of zero or less the label holds the goal right after
    // the step inside Display(), and the start value 3 is ignored.
    Display(0, 0);
    EXPECT_EQ(label->GetText(), "0%");
    Display(-5, 3);
    EXPECT_EQ(label->GetText(), "-5%");
}

}  // namespace
}  // namespace progressiontest
