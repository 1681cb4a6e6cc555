// The mixer on its own: resampling, gains, clamping, and the lock-free hand-over between threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AudioTestClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/TripleBuffer.h"

namespace engine {
namespace {

using testing::ConstantClip;
using testing::SineClip;

// Drives an AudioMixer directly, with no engine or device around it. Voice builds the parameters
// of one sound, Publish hands the mixer a snapshot of them, MixFrames renders it and StatusOf
// reads back where a voice got to. The mixer carries a voice's position and gain over from one Mix
// to the next for as long as slot and generation stay the same. Voice stores a bare clip pointer,
// so a test has to keep its AudioClipPtr alive until the last Mix. The closing test exercises
// TripleBuffer alone, with one writing and one reading thread.
VoiceParams Voice(const AudioClipPtr& clip, uint32_t slot, float pitch = 1.0f, bool loop = false,
                  float gain = 1.0f) {
    VoiceParams p;
    p.clip = clip.get();
    p.slot = slot;
    p.generation = 1;
    p.step = AudioMixer::StepFor(pitch, clip->Frequency(), AudioMixer::kDefaultSampleRate);
    p.gainLeft = p.gainRight = gain;
    p.loop = loop;
    return p;
}

void Publish(AudioMixer& mixer, std::initializer_list<VoiceParams> voices) {
    MixSnapshot& s = mixer.EditSnapshot();
    // The snapshot being edited may still hold an earlier publish, so the count goes back to zero
    // first. Entries past the count are not part of the new snapshot.
    s.count = 0;
    for (const VoiceParams& v : voices) s.voices[static_cast<size_t>(s.count++)] = v;
    mixer.PublishSnapshot();
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // Two floats per frame, left then right. The fill value lies outside the range -1 to 1, so a
    // sample the mixer skipped fails the checks that follow.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);  // must be overwritten
    mixer.Mix(out.data(), frames);
    return out;
}

// Fetches the newest status before searching it, so it reflects the Mix just done. The reference
// points into the mixer's own status, so read it before the next fetch. An unknown slot fails the
// test but still yields a default status, which lets the test run on.
const VoiceStatus& StatusOf(AudioMixer& mixer, uint32_t slot) {
    mixer.FetchStatus();
    const MixStatus& s = mixer.Status();
    for (int i = 0; i < s.count; ++i)
        if (s.voices[static_cast<size_t>(i)].slot == slot) return s.voices[static_cast<size_t>(i)];
    static VoiceStatus none;
    ADD_FAILURE() << "no status for slot " << slot;
    return none;
}

TEST(AudioMixer, SumsVoicesAppliesGainsAndClampsToFullScale) {
    AudioClipPtr quiet = ConstantClip(0.25f, 0.1f), loud = ConstantClip(0.8f, 0.1f);
    struct Case {
        const char* name;
        std::vector<VoiceParams> voices;
        float expected;
    };
    // The silent case still needs a written buffer of zeros. The last one sums 0.8 + 0.8 = 1.6 and
    // must come out as 1.0.
    const Case cases[] = {
        {"silence", {}, 0.0f},
        {"one voice", {Voice(quiet, 0)}, 0.25f},
        {"half gain", {Voice(quiet, 0, 1.0f, false, 0.5f)}, 0.125f},
        {"two voices add", {Voice(quiet, 0), Voice(quiet, 1)}, 0.5f},
        {"clamped above", {Voice(loud, 0), Voice(loud, 1)}, 1.0f},
    };
    for (const Case& c : cases) {
        // A new mixer per case keeps gains and positions from carrying over. The check starts at
        // the first sample, so a new voice must begin at its full gain without a ramp.
        AudioMixer mixer;
        MixSnapshot& s = mixer.EditSnapshot();
        s.count = 0;
        for (const VoiceParams& v : c.voices) s.voices[static_cast<size_t>(s.count++)] = v;
        mixer.PublishSnapshot();
        for (float sample : MixFrames(mixer, 256)) ASSERT_FLOAT_EQ(sample, c.expected) << c.name;
    }
}

TEST(AudioMixer, KeepsStereoChannelsApartAndSpreadsMonoToBoth) {
    AudioMixer mixer;
    AudioClipPtr stereo = testing::StereoClip(0.2f, -0.4f, 0.1f);
    VoiceParams v = Voice(stereo, 0);
    v.gainLeft = 1.0f;
    // The right channel is -0.4 × 0.5 = -0.2. Swapped or blended channels would give other
    // numbers.
    v.gainRight = 0.5f;
    Publish(mixer, {v});
    const std::vector<float> out = MixFrames(mixer, 64);
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_FLOAT_EQ(out[i], 0.2f);
        ASSERT_FLOAT_EQ(out[i + 1], -0.2f);
    }
}

TEST(AudioMixer, ResamplesByPitchAndClipRate) {
    // 441 Hz at 44.1 kHz played into 48 kHz: the output frequency is 441 Hz × pitch.
    AudioClipPtr sine = SineClip(441.0, 1.0f, 44100);
    // One second of output holds two zero crossings per cycle: at pitch 0.5 that is 2 × 441 × 0.5
    // = 441. The voice loops because at pitch 1.5 the clip would run out after two thirds of a
    // second.
    for (float pitch : {0.25f, 0.5f, 1.0f, 1.5f}) {
        AudioMixer mixer;
        Publish(mixer, {Voice(sine, 0, pitch, true)});
        const std::vector<float> out = MixFrames(mixer, 48000);
        EXPECT_NEAR(testing::ZeroCrossings(out, 0), 2.0 * 441.0 * pitch, 2.0) << "pitch " << pitch;
    }
}

TEST(AudioMixer, EndsAOneShotAtItsEndAndWrapsALoop) {
    AudioClipPtr clip = ConstantClip(0.5f, 0.01f);  // 480 frames
    AudioMixer mixer;
    Publish(mixer, {Voice(clip, 0, 1.0f, false), Voice(clip, 1, 1.0f, true)});
    std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_FLOAT_EQ(out[2 * 479], 1.0f);  // both sound on the last frame of the clip
    EXPECT_FLOAT_EQ(out[2 * 480], 0.5f);  // then only the loop
    EXPECT_FLOAT_EQ(out[2 * 999], 0.5f);
    EXPECT_TRUE(StatusOf(mixer, 0).ended);
    const VoiceStatus& loop = StatusOf(mixer, 1);
    EXPECT_FALSE(loop.ended);
    // Positions are fixed-point, with kAudioFractionBits bits below the whole frame. The loop
    // passes the 480-frame clip twice, which uses 960 frames, and stands at frame 40.
    EXPECT_EQ(loop.position, uint64_t{1000 - 960} << kAudioFractionBits);
}

// Mix with a null buffer moves the voices on without rendering. The positions must match exactly,
// since any rounding difference would add up over the blocks.
TEST(AudioMixer, AdvancingWithoutOutputLandsWhereRenderingWould) {
    AudioClipPtr clip = SineClip(300.0, 0.05f, 44100);
    // The clip has 2205 frames. Pitch 0 stays put, 0.37 never reaches the end, and 7.3 runs past
    // it within the 512 block, so a loop has to wrap there.
    for (float pitch : {0.0f, 0.37f, 1.0f, 1.9f, 7.3f}) {
        for (bool loop : {false, true}) {
            AudioMixer rendered, advanced;
            Publish(rendered, {Voice(clip, 3, pitch, loop)});
            Publish(advanced, {Voice(clip, 3, pitch, loop)});
            for (int block : {1, 7, 512, 3000, 200}) {
                MixFrames(rendered, block);
                advanced.Mix(nullptr, block);
                const VoiceStatus a = StatusOf(rendered, 3), b = StatusOf(advanced, 3);
                ASSERT_EQ(a.position, b.position)
                    << "pitch " << pitch << " loop " << loop << " block " << block;
                ASSERT_EQ(a.ended, b.ended) << "pitch " << pitch << " loop " << loop << " block " << block;
            }
        }
    }
}

TEST(AudioMixer, RampsAGainChangeAcrossOneBlock) {
    AudioClipPtr clip = ConstantClip(1.0f, 1.0f);
    AudioMixer mixer;
    Publish(mixer, {Voice(clip, 0, 1.0f, true, 1.0f)});
    // This block settles the gain at 1. Without it the voice would be new and start at its target
    // gain with nothing to ramp from.
    MixFrames(mixer, 100);
    Publish(mixer, {Voice(clip, 0, 1.0f, true, 0.0f)});
    const std::vector<float> ramp = MixFrames(mixer, 100);
    // Over 100 frames the gain falls by about 0.01 a frame. The tolerance is just above one such
    // step, so it doesn't matter whether the ramp counts its first or its last frame as the end
    // point.
    EXPECT_NEAR(ramp[0], 1.0f, 0.011f);
    EXPECT_NEAR(ramp[2 * 50], 0.5f, 0.011f);
    EXPECT_NEAR(ramp[2 * 99], 0.0f, 0.011f);
    for (size_t i = 2; i < ramp.size(); i += 2) ASSERT_LE(ramp[i], ramp[i - 2]);
    // The ramp must land on its target exactly, not merely near it.
    for (float sample : MixFrames(mixer, 100)) ASSERT_EQ(sample, 0.0f);
}

TEST(AudioMixer, HoldsAPausedVoiceAndRestartsANewGenerationFromTheTop) {
    AudioClipPtr clip = ConstantClip(0.5f, 1.0f);
    AudioMixer mixer;
    VoiceParams v = Voice(clip, 5);
    Publish(mixer, {v});
    mixer.Mix(nullptr, 1000);
    v.paused = true;
    Publish(mixer, {v});
    for (float sample : MixFrames(mixer, 500)) ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(StatusOf(mixer, 5).position, uint64_t{1000} << kAudioFractionBits);
    v.paused = false;
    // With the old generation the voice would carry on to frame 1010. The new one drops the held
    // position, so ten frames later it stands at 10.
    v.generation = 2;  // the slot now plays a new sound
    Publish(mixer, {v});
    mixer.Mix(nullptr, 10);
    EXPECT_EQ(StatusOf(mixer, 5).position, uint64_t{10} << kAudioFractionBits);
}

TEST(AudioMixer, SurvivesDegenerateClipsAndSteps) {
    AudioClipPtr empty = AudioClip::Create("empty", 1, 48000, {});
    AudioClipPtr single = ConstantClip(0.5f, 1.0f / 48000.0f);
    AudioClipPtr clip = ConstantClip(0.5f, 0.01f);
    AudioMixer mixer;
    VoiceParams fast = Voice(clip, 2, 1.0f, true);
    fast.step = ~uint64_t{0};  // capped, never overflowing
    Publish(mixer, {Voice(empty, 0), Voice(single, 1, 0.3f, true), fast});
    const std::vector<float> out = MixFrames(mixer, 4096);
    // The comparison is also false for NaN, so this catches bad arithmetic as well as samples out
    // of range.
    for (float sample : out) ASSERT_TRUE(sample >= -1.0f && sample <= 1.0f);
    EXPECT_TRUE(StatusOf(mixer, 0).ended);
    EXPECT_FALSE(StatusOf(mixer, 1).ended);
    EXPECT_LT(StatusOf(mixer, 2).position, uint64_t{480} << kAudioFractionBits);
}

TEST(AudioMixer, StepForRejectsNegativeAndCapsHugePitches) {
    EXPECT_EQ(AudioMixer::StepFor(-1.0f, 48000, 48000), 0u);
    EXPECT_EQ(AudioMixer::StepFor(std::nanf(""), 48000, 48000), 0u);
    EXPECT_EQ(AudioMixer::StepFor(1.0f, 48000, 48000), kAudioFrameOne);
    // The step is pitch × clip rate / output rate: 2 × 24000 / 48000 is one whole clip frame per
    // output frame.
    EXPECT_EQ(AudioMixer::StepFor(2.0f, 24000, 48000), kAudioFrameOne);
    EXPECT_EQ(AudioMixer::StepFor(1e30f, 48000, 48000), kMaxAudioStep);
}

// Two threads hammer the hand-over: every snapshot the reader sees must be whole (all entries from
// the same publish) and never older than one it saw before.
TEST(TripleBuffer, HandsOverWholeVersionsBetweenThreadsInOrder) {
    // Too large to be written in one go, so a read that overlapped a write would show copies that
    // differ from the number.
    struct Version {
        uint64_t number = 0;
        std::array<uint64_t, 64> copies{};
    };
    TripleBuffer<Version> buffer;
    std::atomic<bool> done{false};
    constexpr uint64_t kVersions = 50000;
    std::thread writer([&] {
        for (uint64_t n = 1; n <= kVersions; ++n) {
            Version& v = buffer.Write();
            v.number = n;
            v.copies.fill(n);
            buffer.Publish();
        }
        done = true;
    });
    uint64_t last = 0, seen = 0;
    bool torn = false, backwards = false;
    for (;;) {
        // The flag is read before the fetch. If it was already set and the fetch finds nothing, no
        // version can still be coming. In the other order the writer could publish its last
        // version in between, and the loop would leave without it.
        const bool finished = done.load();
        if (!buffer.Fetch()) {
            if (finished) break;
            continue;
        }
        const Version& v = buffer.Read();
        for (uint64_t c : v.copies) torn |= c != v.number;
        // Also true for an equal number, so a successful Fetch must bring something new and not
        // the same version twice.
        backwards |= v.number <= last;
        last = v.number;
        ++seen;
    }
    writer.join();
    EXPECT_FALSE(torn);
    EXPECT_FALSE(backwards);
    // The writer never waits, so the reader may skip versions and the number it sees is open. Only
    // the final version is certain to arrive.
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(last, kVersions);
}

}  // namespace
}  // namespace engine
