// Clips: what makes a valid clip, and WAV files in and out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

// A WAV file byte by byte: the header for `format` (1 integer PCM, 3 float) and the given sample bytes.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    // The fields are written as given, with no checks, so the tests can also build headers that no
    // real sound has, such as zero channels or 13 bits.
    std::vector<uint8_t> out;
    // WAV numbers are little-endian. Shifting puts the low byte first whatever the byte order of
    // the machine.
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The size leaves out the tag and the size field itself: 4 bytes for "WAVE", 8 + 16 for the
    // format chunk and 8 for the head of the data chunk make 36, plus the samples.
    u32(36 + static_cast<uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 96000 Hz stereo with 32 bits gives 768000 and 8.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(AudioClip, RefusesLayoutsThatAreNotWholeMonoOrStereoFrames) {
    struct Case {
        int channels, frequency;
        size_t samples;
    };
    // Each case breaks a single rule, so no other check can explain the refusal: three channels
    // come with six samples, which are whole frames, while five samples cannot be shared out
    // between two channels.
    for (const Case c : {Case{0, 48000, 4}, Case{3, 48000, 6}, Case{1, 0, 4}, Case{1, -44100, 4},
                         Case{1, AudioClip::kMaxFrequency + 1, 4}, Case{2, 48000, 5}}) {
        LogCapture log;
        EXPECT_EQ(AudioClip::Create("bad", c.channels, c.frequency, std::vector<float>(c.samples)), nullptr)
            << c.channels << " channels, " << c.frequency << " Hz, " << c.samples << " samples";
        EXPECT_TRUE(log.Contains("Can't make the clip bad"));
    }
}

TEST(AudioClip, DescribesItsSamplesAndTamesBadValues) {
    const float inf = std::numeric_limits<float>::infinity();
    AudioClipPtr clip = AudioClip::Create("shot", 2, 44100, {0.5f, std::nanf(""), 2.0f, -inf, -3.0f, 0.25f});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "shot");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
    // Samples are counted per channel, so six stereo values make three, and the length follows
    // from that count.
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 44100.0f);
    // Values that are not finite become silence, while finite ones out of range are clamped: 2.0
    // to 1.0 and -3.0 to -1.0.
    const std::vector<float> expected{0.5f, 0.0f, 1.0f, 0.0f, -1.0f, 0.25f};
    EXPECT_TRUE(std::equal(clip->Data().begin(), clip->Data().end(), expected.begin(), expected.end()));
    // A clip without samples is valid and has length 0, unlike one with a broken layout.
    AudioClipPtr empty = AudioClip::Create("empty", 1, 48000, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Length(), 0.0f);
}

TEST(AudioClip, WavRoundTripKeepsLayoutAndSamples) {
    for (int channels : {1, 2}) {
        std::vector<float> samples;
        // A thousand frames for either layout, so the stereo clip holds twice as many values.
        for (int i = 0; i < 1000 * channels; ++i)
            samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.9f);
        AudioClipPtr clip = AudioClip::Create("tone", channels, 22050, samples);
        const std::string wav = clip->EncodeWav();
        // A 44-byte header and two bytes per sample: 2044 bytes for mono, 4044 for stereo.
        EXPECT_EQ(wav.size(), 44u + samples.size() * 2);
        AudioClipPtr back = AudioClip::FromWavBytes(
            "tone", std::span(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()));
        ASSERT_NE(back, nullptr) << channels;
        EXPECT_EQ(back->Channels(), channels);
        EXPECT_EQ(back->Frequency(), 22050);
        ASSERT_EQ(back->Samples(), 1000);
        // Storing samples in 16 bits rounds them, so they come back within a small tolerance and
        // not exactly.
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(back->Data()[i], samples[i], 1.0f / 16384.0f) << i;
    }
}

TEST(AudioClip, SavesAndLoadsWavFiles) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "audio_clip_files";
    // Does not fail when the folder is left from an earlier run.
    std::filesystem::create_directories(dir);
    AudioClipPtr clip = AudioClip::Create("click", 1, 48000, {0.0f, 0.5f, -0.5f, 0.25f});
    ASSERT_TRUE(clip->SaveWav(dir / "click.wav"));
    AudioClipPtr back = AudioClip::LoadWav(dir / "click.wav");
    ASSERT_NE(back, nullptr);
    // The loaded clip is named after the file, without folder or extension.
    EXPECT_EQ(back->Name(), "click");
    EXPECT_EQ(back->Samples(), 4);
    EXPECT_NEAR(back->Data()[1], 0.5f, 1e-4f);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(dir / "missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains("Can't load the sound " + (dir / "missing.wav").string()));
}

TEST(AudioClip, ConvertsOtherWavFormatsOnLoad) {
    // 8-bit unsigned mono: 128 is silence.
    AudioClipPtr u8 = AudioClip::FromWavBytes("u8", Wav(1, 1, 8000, 8, {128, 255, 0, 192}));
    ASSERT_NE(u8, nullptr);
    EXPECT_EQ(u8->Channels(), 1);
    EXPECT_EQ(u8->Samples(), 4);
    EXPECT_NEAR(u8->Data()[0], 0.0f, 1e-6f);
    // Unsigned bytes are centred on 128 and divided by 128: 255 gives 127/128, just short of 1,
    // while 0 gives exactly -1.
    EXPECT_NEAR(u8->Data()[1], 127.0f / 128.0f, 1e-6f);
    EXPECT_NEAR(u8->Data()[2], -1.0f, 1e-6f);

    // 32-bit float stereo.
    std::vector<uint8_t> floats(16);
    const float values[4] = {0.25f, -0.75f, 1.0f, 0.0f};
    std::memcpy(floats.data(), values, sizeof values);
    AudioClipPtr f32 = AudioClip::FromWavBytes("f32", Wav(3, 2, 96000, 32, floats));
    ASSERT_NE(f32, nullptr);
    EXPECT_EQ(f32->Channels(), 2);
    EXPECT_EQ(f32->Frequency(), 96000);
    EXPECT_EQ(f32->Samples(), 2);
    // Samples are interleaved, so index 1 is the second channel of the first frame.
    EXPECT_FLOAT_EQ(f32->Data()[1], -0.75f);

    // Four channels are mixed down to two.
    std::vector<uint8_t> quad(8 * 10, 0);
    AudioClipPtr four = AudioClip::FromWavBytes("quad", Wav(1, 4, 48000, 16, quad));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->Channels(), 2);
    // Eighty bytes at 4 x 2 bytes per frame are ten frames. Mixing down changes the channel count
    // but not the length. The input is silent, so only the layout is checked here.
    EXPECT_EQ(four->Samples(), 10);
}

TEST(AudioClip, BadWavDataIsRefusedWithAnError) {
    // Serves only as the source of the cut-off file: its first 20 bytes end right after the size
    // of the format chunk, before any of its fields.
    const std::vector<uint8_t> good = Wav(1, 1, 8000, 16, {0, 0, 1, 0});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes("hello, this is not a sound")},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"no channels", Wav(1, 0, 8000, 16, {0, 0})},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
        {"odd bit depth", Wav(1, 1, 8000, 13, {0, 0})},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWavBytes(c.name, c.bytes), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(std::string("Can't load the sound ") + c.name)) << c.name;
    }
}

}  // namespace
}  // namespace engine
