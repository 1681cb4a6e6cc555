// Audio sources on the null device: how long sounds last, pitch, pause, mute, one-shots and lifecycle.

#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using testing::ConstantClip;

// Plays sources in an engine stepped by hand and judges them by the samples that reach the null
// device, the frames they last, the active voice count and the play history. Calls such as Play
// and Stop change IsPlaying and the voice count at once, while Time and the output move on only
// when the engine steps. A changed level glides over one block, so tests that need exact samples
// after such a change step one frame first. Sources start silent here because NewSource assigns
// the clip after adding the component, so each test calls Play or PlayOneShot itself.
class AudioSourceTest : public testing::AudioTest {};

TEST_F(AudioSourceTest, PlaybackLastsTheClipLengthDividedByThePitch) {
    struct Case {
        float pitch;
        int frames;  // of 1/60 s for a 1 s clip
    };
    // A 1 s clip lasts 60 / pitch frames, so pitch 0.2 gives 300. The limit of 400 lies above the
    // longest case, and a sound that never ends returns -1, which fails the check.
    for (const Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{0.2f, 300}, Case{3.0f, 20}}) {
        AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(FramesUntilStopped(*source, 400), c.frames, 1) << "pitch " << c.pitch;
        Destroy(&source->GetGameObject());
    }
}

TEST_F(AudioSourceTest, TheTimeScaleAloneDoesNotSlowSound) {
    Time::SetTimeScale(0.2f);
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->Play();
    // If sound followed the time scale, the clip would last 60 / 0.2 = 300 frames, which is still
    // below the limit and would show up as that number.
    EXPECT_NEAR(FramesUntilStopped(*source, 400), 60, 1);
}

TEST_F(AudioSourceTest, TimeFollowsPlaybackAndPlayRestartsFromTheTop) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 2.0f, 44100));
    EXPECT_EQ(source->Time(), 0.0f);
    source->Play();
    Engine::StepFrames(30, kFrame);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    source->SetPitch(0.5f);
    Engine::StepFrames(30, kFrame);
    // Time counts seconds within the clip, not seconds since Play. The first 30 frames add 0.5 s,
    // the next 30 at half pitch only 0.25 s.
    EXPECT_NEAR(source->Time(), 0.75f, 1e-3f);
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    Engine::Step(kFrame);
    // Play rewinds the clip but keeps the pitch, so one frame moves it by half a frame's time.
    EXPECT_NEAR(source->Time(), kFrame * 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOnAndWrapsItsTime) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 0.5f));
    source->loop = true;
    source->Play();
    Engine::StepFrames(45, kFrame);  // 0.75 s
    EXPECT_TRUE(source->IsPlaying());
    // 0.75 s into a 0.5 s clip is one full pass plus 0.25 s. That leaves 0.25 s, or 15 frames,
    // once looping is switched off.
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    source->loop = false;  // finishes its current pass
    EXPECT_NEAR(FramesUntilStopped(*source, 100), 15, 1);
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundAndUnPauseResumesIt) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->Play();
    Engine::StepFrames(12, kFrame);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    const float held = source->Time();
    // The samples are zero from the first one on, so pausing cuts the sound without the glide that
    // a level change gets.
    for (float sample : Listen(30)) ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(source->Time(), held);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 12 of the 60 frames were played before the pause. The 30 paused ones don't count, so 48
    // remain.
    EXPECT_NEAR(FramesUntilStopped(*source, 100), 48, 1);
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSoundStillWhilePlaying) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->Play();
    Engine::StepFrames(6, kFrame);
    const float held = source->Time();
    source->SetPitch(0.0f);
    Engine::StepFrames(60, kFrame);
    // A clip that doesn't advance never reaches its end, so the source keeps its voice and counts
    // as playing, unlike after Pause.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), held);
}

TEST_F(AudioSourceTest, SettersKeepValuesInRange) {
    AudioSource* source = NewSource(nullptr);
    // NaN fails every ordinary comparison, so a plain range check could let it through and into
    // the gains. The setters turn it into the lower bound, 0.
    const float nan = std::nanf("");
    source->SetPitch(-2.0f);
    EXPECT_EQ(source->Pitch(), 0.0f);
    source->SetPitch(nan);
    EXPECT_EQ(source->Pitch(), 0.0f);
    source->SetPitch(2.5f);
    EXPECT_EQ(source->Pitch(), 2.5f);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(nan);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetSpatialBlend(-1.0f);
    EXPECT_EQ(source->SpatialBlend(), 0.0f);
    source->SetSpatialBlend(7.0f);
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    source->SetMinDistance(-3.0f);
    EXPECT_EQ(source->MinDistance(), 0.0f);
    source->SetMaxDistance(nan);
    EXPECT_EQ(source->MaxDistance(), 0.0f);
}

TEST_F(AudioSourceTest, AOneShotOverALoopingClipMixesBoth) {
    AudioSource* source = NewSource(ConstantClip(0.25f, 0.5f));
    source->loop = true;
    source->Play();
    source->PlayOneShot(ConstantClip(0.5f, 0.25f));
    for (float sample : Listen(1)) ASSERT_FLOAT_EQ(sample, 0.75f);
    // The one-shot lasts 15 frames and Listen has already stepped one of them, so these 15 take it
    // past its end. Its voice must then be free while the loop keeps its own.
    Engine::StepFrames(15, kFrame);  // the one-shot has run out
    EXPECT_EQ(Audio().ActiveVoiceCount(), 1);
    for (float sample : Listen(1)) ASSERT_FLOAT_EQ(sample, 0.25f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowTheSourceAndKeepPlayingAfterPlay) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->SetVolume(0.5f);
    AudioClipPtr shot = ConstantClip(0.2f, 1.0f);
    source->PlayOneShot(shot, 1.0f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);  // Time belongs to the clip started by Play
    // The source's volume scales every one-shot on top of its own: 0.5 × (0.2 × 1 + 0.2 × 0.5) =
    // 0.15.
    for (float sample : Listen(1)) ASSERT_FLOAT_EQ(sample, 0.5f * (0.2f + 0.1f));
    source->Play();  // restarts the clip only
    EXPECT_EQ(Audio().ActiveVoiceCount(), 3);
    source->SetPitch(2.0f);  // the one-shots follow the source's pitch too
    // IsPlaying stays true until the last voice ends. The restarted clip needs 30 frames at double
    // pitch. One-shots that kept the old pitch would hold the source for their remaining 59.
    EXPECT_NEAR(FramesUntilStopped(*source, 100), 30, 1);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->loop = true;
    source->Play();
    source->PlayOneShot(ConstantClip(0.1f, 1.0f));
    Engine::Step(kFrame);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    // Stop gives the voices back at once, with no engine step in between.
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    for (float sample : Listen(1)) ASSERT_EQ(sample, 0.0f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    AudioSource* source = NewSource(testing::SineClip(440.0, 1.0f));
    source->loop = true;
    source->Play();
    source->PlayOneShot(testing::SineClip(220.0, 1.0f));
    Engine::Step(kFrame);
    source->mute = true;
    Engine::Step(kFrame);  // the level glides down within one block
    // Taken after the glide, so the ten frames heard next are the only ones between the two
    // readings. A muted sound moves on at its normal speed and comes back where it would have
    // been.
    const float before = source->Time();
    for (float sample : Listen(10)) ASSERT_EQ(sample, 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), before + 10 * kFrame, 1e-3f);
    source->mute = false;
    Engine::Step(kFrame);
    EXPECT_GT(testing::Rms(Listen(1), 0), 0.2f);
}

TEST_F(AudioSourceTest, APitchedDownSineSoundsAtTheLowerFrequency) {
    // 441 Hz at 44.1 kHz: exactly 100 samples a cycle, resampled to the 48 kHz output.
    AudioSource* source = NewSource(testing::SineClip(441.0, 1.0f, 44100));
    source->loop = true;
    for (float pitch : {1.0f, 0.5f, 0.2f}) {
        source->SetPitch(pitch);
        source->Play();
        Engine::Step(kFrame);  // past any gain glide
        // 60 frames are one second of output, so the crossings equal twice the frequency: 882, 441
        // and about 176 for the three pitches. The clip loops because at pitch 1 it would
        // otherwise end during the capture.
        const std::vector<float> heard = Listen(60);
        EXPECT_NEAR(testing::ZeroCrossings(heard, 0), 2 * 441.0 * pitch, 2.0) << "pitch " << pitch;
        // A mono clip that isn't positioned reaches both ears alike.
        EXPECT_EQ(testing::ZeroCrossings(heard, 0), testing::ZeroCrossings(heard, 1));
    }
}

TEST_F(AudioSourceTest, ListenerVolumeScalesAndListenerPauseHoldsEverySound) {
    AudioSource* source = NewSource(ConstantClip(0.8f, 1.0f));
    source->loop = true;
    source->Play();
    // The listener's volume and pause are static and work without any AudioListener in the scene.
    // Here 0.8 × 0.5 gives 0.4.
    AudioListener::SetVolume(0.5f);
    Engine::Step(kFrame);
    for (float sample : Listen(1)) ASSERT_FLOAT_EQ(sample, 0.4f);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetPaused(true);
    const float held = source->Time();
    Engine::StepFrames(10, kFrame);
    EXPECT_EQ(source->Time(), held);
    // A listener pause freezes Time but leaves IsPlaying true, whereas the source's own Pause
    // makes it false.
    EXPECT_TRUE(source->IsPlaying());
    AudioListener::SetPaused(false);
    Engine::Step(kFrame);
    EXPECT_GT(source->Time(), held);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);  // playOnAwake is set by default
    EXPECT_TRUE(source->IsPlaying());
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // With the flag cleared, activating the object no longer starts the clip, which shows that the
    // earlier restart came from playOnAwake and not from the sound being resumed.
    source->playOnAwake = false;
    source->GetGameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, APlayingCopyIsMadeSilentWithTheSameSettings) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    // Otherwise the copy would start by itself when instantiated, and its silence would say
    // nothing about copying.
    source->playOnAwake = false;
    source->loop = true;
    source->SetPitch(0.7f);
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(2.5f);
    source->Play();
    AudioSource* copy = Instantiate(&source->GetGameObject())->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->clip, source->clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_EQ(copy->Pitch(), 0.7f);
    EXPECT_EQ(copy->SpatialBlend(), 1.0f);
    EXPECT_EQ(copy->MinDistance(), 2.5f);
    // Only the original holds a voice. Settings are copied, the running playback is not.
    EXPECT_EQ(Audio().ActiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, APrefabSourceWithPlayOnAwakeStartsWhenInstantiated) {
    AudioClipPtr clip = ConstantClip(0.1f, 1.0f);
    // The clip is set while the prefab is built, so the copy already has it when it wakes and
    // playOnAwake finds something to play.
    Prefab prefab("Zombie", [&](GameObject& root) { root.AddComponent<AudioSource>()->clip = clip; });
    GameObject* zombie = Instantiate(prefab.Root());
    EXPECT_TRUE(zombie->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceFreesItsVoices) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->loop = true;
    source->Play();
    source->PlayOneShot(ConstantClip(0.1f, 1.0f));
    Destroy(&source->GetGameObject());
    // Destroy takes effect at the end of the frame, so a step is needed before the voices are
    // gone. The loop would never end by itself, so its voice can only be freed by the destruction.
    Engine::Step(kFrame);
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    for (float sample : Listen(1)) ASSERT_EQ(sample, 0.0f);
}

TEST_F(AudioSourceTest, PlayingADisabledSourceOrNoClipIsRefused) {
    LogCapture log;
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f), "Radio");
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_EQ(log.Count("Can't play a disabled audio source: Radio"), 2);
    source->SetEnabled(true);
    // Enabling has started the clip through playOnAwake. Stopping it here lets the final count of
    // zero speak for the refused calls alone.
    source->Stop();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot was given no clip: Radio"));
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithItsVolumeAndPitch) {
    AudioClipPtr step = ConstantClip(0.1f, 0.1f), groan = ConstantClip(0.1f, 0.1f);
    AudioSource* source = NewSource(groan, "Zombie");
    source->GetTransform().SetPosition({1, 2, 3});
    source->SetVolume(0.8f);
    source->SetPitch(0.9f);
    source->Play();
    source->PlayOneShot(step, 0.5f);
    // Plays are recorded at the call itself, with no step needed, and come back oldest first.
    const std::vector<AudioPlayRecord> plays = Audio().PlayHistory();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, groan);
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_EQ(plays[1].clip, step);
    EXPECT_TRUE(plays[1].oneShot);
    // The record holds the effective volume, the source's 0.8 times the one-shot's 0.5, not the
    // argument alone.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].pitch, 0.9f);
    EXPECT_EQ(plays[1].source.Get(), source);
    EXPECT_EQ(plays[1].position, Vector3(1, 2, 3));
    Audio().ClearPlayHistory();
    EXPECT_TRUE(Audio().PlayHistory().empty());
}

TEST_F(AudioSourceTest, ThePlayHistoryKeepsTheLatestPlays) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 0.01f));
    for (int i = 0; i < AudioSystem::kPlayHistorySize + 10; ++i) {
        // The pitch serves as a serial number. After ten plays too many, numbers 0 to 9 have
        // dropped out, so the oldest record left is 10 and the newest is the size plus 9.
        source->SetPitch(static_cast<float>(i));
        source->Play();
    }
    const std::vector<AudioPlayRecord> plays = Audio().PlayHistory();
    ASSERT_EQ(plays.size(), static_cast<size_t>(AudioSystem::kPlayHistorySize));
    EXPECT_EQ(plays.front().pitch, 10.0f);
    EXPECT_EQ(plays.back().pitch, static_cast<float>(AudioSystem::kPlayHistorySize + 9));
}

TEST_F(AudioSourceTest, SoundsBeyondTheVoiceLimitAreDroppedWithOneWarning) {
    LogCapture log;
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    for (int i = 0; i < kMaxAudioVoices + 5; ++i) source->PlayOneShot(source->clip);
    EXPECT_EQ(Audio().ActiveVoiceCount(), kMaxAudioVoices);
    // Five sounds are turned away but the log gets one line, so a busy scene doesn't flood it.
    EXPECT_EQ(log.Count("Too many sounds at once"), 1);
    // All accepted sounds started in the same frame with the same 1 s clip, so they end together
    // and free every voice at frame 60.
    EXPECT_EQ(FramesUntilStopped(*source, 100), 60);
    source->PlayOneShot(source->clip);  // room again
    EXPECT_EQ(Audio().ActiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, ShutdownLeavesAFreshSystem) {
    AudioSource* source = NewSource(ConstantClip(0.1f, 1.0f));
    source->loop = true;
    source->Play();
    // This value belongs to no object, so destroying the scene wouldn't reset it. The restart has
    // to bring it back to 1.
    AudioListener::SetVolume(0.3f);
    Engine::Shutdown();
    Engine::Initialize();
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(Audio().PlayHistory().empty());
    EXPECT_EQ(Audio().DeviceName(), "null");
}

}  // namespace
}  // namespace engine
