// The synthesised sound set: the game's recipes, how bad recipes are reported, and the WAV export.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Debug.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Follows sound recipes from JSON text to finished clips: loading a folder, refusing or warning
// about bad keys, naming the clips, rendering them and exporting WAV files. The fixture points the
// shared resource root at the game's content before a test and puts the default back afterwards,
// so a test that needs recipes of its own writes them to a scratch folder and moves the root
// there. Problems are read back through a LogCapture, which is made before the call whose lines
// are checked. Tests of the parser or the renderer alone call SoundRecipe and SoundSynth without a
// bank.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Data()) peak = std::max(peak, std::abs(s));
    return peak;
}

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(fs::path(DEADSTOP_SOURCE_DIR) / "content"); }
    // Also undoes a root that the test moved itself; GoogleTest calls this even after a failed
    // ASSERT.
    void TearDown() override { Resources::SetRoot(Resources::DefaultRoot()); }

    // A scratch folder of this test program's own: other builds' tests may run at the same time.
    static fs::path ScratchRoot() {
        return fs::path(::testing::TempDir()) / ("sound_bank_test-" + std::to_string(::getpid()));
    }
    // A content folder of its own with the given recipe files under "sounds/".
    fs::path ContentWith(const std::vector<std::pair<std::string, std::string>>& files) {
        // The running test's name keeps tests of one process apart. current_test_info() is null
        // outside a running test, so this can only be called from one.
        const fs::path root = ScratchRoot() / "sound_bank_content" /
                              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before anything loads it.
        for (const auto& [name, text] : files) std::ofstream(root / "sounds" / name) << text;
        Resources::SetRoot(root);
        return root;
    }
};

TEST_F(SoundBankTest, TheGamesRecipesMakeTheWholeSoundSet) {
    LogCapture log;
    SoundBank bank;
    EXPECT_EQ(bank.LoadFolder(), 0);
    // Stricter than the failure count above: a line that is only a warning, such as an unknown
    // key, fails the test too.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    const char* expected[] = {"gun_pistol",
                              "gun_rifle",
                              "gun_shotgun",
                              "gun_smg",
                              "gun_sniper",
                              "reload_1",
                              "reload_2",
                              "reload_3",
                              "empty_click",
                              "zombie_groan",
                              "zombie_pain",
                              "zombie_death",
                              "footstep_concrete_1",
                              "footstep_concrete_4",
                              "footstep_grass_1",
                              "footstep_grass_4",
                              "footstep_metal_1",
                              "footstep_metal_4",
                              "explosion_grenade",
                              "explosion_barrel",
                              "player_hurt",
                              "player_heal",
                              "ui_click"};
    for (const char* name : expected) EXPECT_TRUE(bank.Contains(name)) << name;
    for (const AudioClipPtr& clip : bank.Clips()) {
        EXPECT_EQ(clip->Channels(), 1) << clip->Name();
        EXPECT_EQ(clip->Frequency(), 48000) << clip->Name();
        EXPECT_GT(clip->Length(), 0.05f) << clip->Name();
        EXPECT_LE(clip->Length(), 3.0f) << clip->Name();
        EXPECT_GT(Peak(*clip), 0.3f) << clip->Name() << " is nearly silent";
        EXPECT_LE(Peak(*clip), 1.0f) << clip->Name();
    }
    // The groan loops: its crossfade leaves the end running on into the start.
    const AudioClip& groan = *bank.Get("zombie_groan");
    EXPECT_NEAR(groan.Length(), 2.3f, 1e-3f);
    // A loop goes from the last sample straight to the first, so their difference is the jump
    // heard at the seam.
    EXPECT_LT(std::abs(groan.Data().back() - groan.Data().front()), 0.05f);
    // One-shots fade to silence at their end, so they cannot click.
    EXPECT_EQ(bank.Get("gun_pistol")->Data().back(), 0.0f);
}

TEST_F(SoundBankTest, RenderingIsRepeatableAndVariantsDiffer) {
    SoundBank a, b;
    a.LoadFolder();
    b.LoadFolder();
    // Has to stop the test on a mismatch, since the loop indexes both lists with the size of the
    // first.
    ASSERT_EQ(a.Clips().size(), b.Clips().size());
    for (size_t i = 0; i < a.Clips().size(); ++i) {
        const auto da = a.Clips()[i]->Data(), db = b.Clips()[i]->Data();
        // The four-iterator form also compares lengths, and the samples have to match exactly,
        // with no tolerance.
        EXPECT_TRUE(std::equal(da.begin(), da.end(), db.begin(), db.end())) << a.Clips()[i]->Name();
    }
    const auto one = a.Get("footstep_grass_1")->Data(), two = a.Get("footstep_grass_2")->Data();
    EXPECT_FALSE(std::equal(one.begin(), one.end(), two.begin(), two.end()));
}

TEST_F(SoundBankTest, ARecipeOfThousandsOfLayersIsRefusedAtOnce) {
    std::string text = "{ \"layers\": [{}";
    // One layer is already in the text, so starting at 1 makes 60000 in all.
    for (int i = 1; i < 60000; ++i) text += ",{}";
    text += "] }";
    std::string error;
    EXPECT_FALSE(SoundRecipe::Parse(text, &error));
    EXPECT_EQ(error, "layers: expected at most 32 layers");
}

TEST_F(SoundBankTest, ABadRecipeIsRefusedNamingTheFileAndTheKey) {
    struct Case {
        const char* text;
        // Matched as a part of the log line, so an entry may give just the key, as "loopCrossfade"
        // does.
        const char* error;
    };
    // Some of the limits in numbers: 3 variants of 30 s make 90 s against the 60 allowed, 1e40 is
    // valid JSON but exceeds the largest 32-bit float (about 3.4e38), and a start of 5 lies past a
    // duration of 1. The index in a message counts from 0, so layers[1] is the second layer.
    const Case cases[] = {
        {"{ \"layers\": [", "line 1"},
        {"[]", "expected an object"},
        {"{}", "layers: expected at least one layer"},
        {"{ \"layers\": {} }", "layers: expected an array"},
        {"{ \"duration\": -1, \"layers\": [{}] }", "duration: expected more than 0"},
        {"{ \"sampleRate\": 100, \"layers\": [{}] }", "sampleRate: expected 8000 to 192000"},
        {"{ \"variants\": 0, \"layers\": [{}] }", "variants: expected 1 to 16"},
        {"{ \"variants\": 3, \"duration\": 30, \"layers\": [{}] }", "variants: expected at most 60 seconds"},
        {"{ \"loopCrossfade\": 0.4, \"duration\": 0.5, \"layers\": [{}] }", "loopCrossfade"},
        {"{ \"layers\": [{ \"wave\": \"organ\" }] }",
         "layers[0].wave: expected one of sine, square, saw, triangle, noise"},
        {"{ \"layers\": [{}, { \"noise\": \"blue\", \"wave\": \"noise\" }] }",
         "layers[1].noise: expected one of"},
        {"{ \"layers\": [{ \"frequency\": 0 }] }", "layers[0].frequency: expected more than 0"},
        {"{ \"layers\": [{ \"frequency\": 1e40 }] }", "layers[0].frequency: expected a 32-bit float"},
        {"{ \"layers\": [{ \"envelope\": { \"attack\": \"fast\" } }] }",
         "layers[0].envelope.attack: expected a 32-bit float"},
        {"{ \"layers\": [{ \"envelope\": { \"sustain\": 2 } }] }",
         "layers[0].envelope.sustain: expected 0 to 1"},
        {"{ \"layers\": [{ \"filter\": { \"type\": \"lowpass\", \"cutoff\": 30000 } }] }",
         "layers[0].filter.cutoff: expected more than 0 and below half the sample rate"},
        {"{ \"layers\": [{ \"filter\": { \"type\": \"comb\" } }] }",
         "layers[0].filter.type: expected one of"},
        {"{ \"layers\": [{ \"filter\": { \"type\": \"bandpass\", \"q\": 0 } }] }", "layers[0].filter.q"},
        {"{ \"duration\": 1, \"layers\": [{}, { \"start\": 5 }] }", "layers[1].start"},
        {"{ \"layers\": [{ \"gain\": -1 }] }", "layers[0].gain: expected 0 to 16"},
        {"{ \"seed\": -5, \"layers\": [{}] }", "seed: expected a 32-bit unsigned integer"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SoundBank bank;
        // The text is passed in directly and the path is there for the name and the messages, so
        // no such file has to exist.
        EXPECT_FALSE(bank.LoadRecipe("sounds/broken.json", c.text)) << c.text;
        EXPECT_TRUE(bank.Clips().empty());
        EXPECT_TRUE(log.Contains("Skipped the sound recipe sounds/broken.json: ")) << c.text;
        EXPECT_TRUE(log.Contains(c.error))
            << c.text << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_F(SoundBankTest, UnknownKeysAreReportedButTheRecipeStillLoads) {
    LogCapture log;
    SoundBank bank;
    EXPECT_TRUE(bank.LoadRecipe(
        "sounds/hum.json", R"({ "volume": 2, "layers": [{ "atack": 0.1, "envelope": { "sustian": 0 } }] })"));
    EXPECT_TRUE(bank.Contains("hum"));
    EXPECT_TRUE(log.Contains("Sound recipe sounds/hum.json: unknown key volume (ignored)"));
    EXPECT_TRUE(log.Contains("unknown key layers[0].atack (ignored)"));
    EXPECT_TRUE(log.Contains("unknown key layers[0].envelope.sustian (ignored)"));
}

TEST_F(SoundBankTest, ClipNamesComeFromTheFileAndMayNotClash) {
    LogCapture log;
    SoundBank bank;
    EXPECT_TRUE(bank.LoadRecipe("sounds/step.json", R"({ "variants": 2, "layers": [{ "wave": "noise" }] })"));
    EXPECT_TRUE(bank.Contains("step_1"));
    EXPECT_TRUE(bank.Contains("step_2"));
    EXPECT_FALSE(bank.Contains("step"));
    // A recipe without variants takes the plain file name, so step_2 from another folder meets the
    // step_2 numbered above. The later one is refused and the bank keeps its 2 clips.
    EXPECT_FALSE(bank.LoadRecipe("other/step_2.json", R"({ "layers": [{}] })"));
    EXPECT_TRUE(log.Contains("the sound name step_2 is already taken"));
    EXPECT_EQ(bank.Clips().size(), 2u);
    EXPECT_EQ(bank.Get("nothing"), nullptr);
    EXPECT_TRUE(log.Contains("No sound named nothing"));
}

TEST_F(SoundBankTest, AFolderWithABadRecipeStillLoadsTheRest) {
    const fs::path root = ContentWith({{"good.json", R"({ "layers": [{ "frequency": 220 }] })"},
                                       {"bad.json", R"({ "layers": [{ "wave": "organ" }] })"},
                                       {"notes.txt", "not a recipe"}});
    LogCapture log;
    SoundBank bank;
    // The one failure is bad.json: notes.txt is passed over without being counted.
    EXPECT_EQ(bank.LoadFolder(), 1);
    EXPECT_EQ(bank.Failures(), 1);
    EXPECT_TRUE(bank.Contains("good"));
    EXPECT_EQ(bank.Clips().size(), 1u);
    // The log names the file by its resolved path, and the temporary folder may lie behind a
    // symbolic link, so the expected text is resolved as well.
    EXPECT_TRUE(
        log.Contains((fs::weakly_canonical(root) / "sounds" / "bad.json").string() + ": layers[0].wave"));

    // This folder does not exist, which counts as one failure. The bank had one already, so a
    // result of 1 also shows that the return value covers just the latest call.
    Resources::SetRoot(root / "nowhere");
    EXPECT_EQ(bank.LoadFolder(), 1);
    EXPECT_TRUE(log.Contains("Can't read the sound recipes"));
}

TEST_F(SoundBankTest, ARecipesLayersEnvelopesAndFiltersShapeTheSound) {
    // A 1 kHz tone through a 200 Hz low-pass is much quieter than the bare tone; a decaying envelope
    // leaves the end much quieter than the start.
    auto rms = [](const std::vector<float>& s, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(to - from));
    };
    std::string error;
    const auto bare = SoundRecipe::Parse(R"({ "layers": [{ "frequency": 1000 }] })", &error);
    const auto dull = SoundRecipe::Parse(
        R"({ "layers": [{ "frequency": 1000, "filter": { "type": "lowpass", "cutoff": 200 } }] })", &error);
    const auto fading = SoundRecipe::Parse(
        R"({ "layers": [{ "frequency": 1000, "envelope": { "decay": 0.1, "sustain": 0 } }] })", &error);
    ASSERT_TRUE(bare && dull && fading) << error;
    const std::vector<float> b = SoundSynth::Render(*bare, 1), d = SoundSynth::Render(*dull, 1),
                             f = SoundSynth::Render(*fading, 1);
    // None of the three recipes sets a duration, so this length holds for all of them and keeps
    // the ranges below, up to sample 23000, inside the buffers.
    ASSERT_EQ(b.size(), 24000u);
    // A full-scale sine has an RMS of 1/sqrt(2), about 0.707. The last 4000 samples are left out
    // because one-shots fade at their end.
    EXPECT_NEAR(rms(b, 1000, 20000), std::sqrt(0.5), 0.01);
    // The tone is at five times the cutoff. A first-order low-pass would leave about 1/sqrt(1 +
    // 25) = 0.196 of it and miss the limit of 0.1; a second-order one leaves about 1/25 = 0.04.
    EXPECT_LT(rms(d, 1000, 20000), rms(b, 1000, 20000) * 0.1);
    // By sample 20000 the 0.1 s decay is over, leaving the sustain of 0.
    EXPECT_LT(rms(f, 20000, 23000), rms(f, 100, 3000) * 0.01);
}

TEST_F(SoundBankTest, ExportWritesEverySoundAsAWavFile) {
    const fs::path out = ScratchRoot() / "exported_sounds" / "nested";
    // Removes the parent, so that the export has to make two folder levels and no old WAV file
    // joins the count.
    fs::remove_all(out.parent_path());
    ASSERT_TRUE(ExportSoundSet(out));
    const SoundBank& bank = SoundBank::Main();
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) files += entry.path().extension() == ".wav";
    EXPECT_EQ(files, bank.Clips().size());
    AudioClipPtr back = AudioClip::LoadWav(out / "gun_shotgun.wav");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Samples(), bank.Get("gun_shotgun")->Samples());
    EXPECT_EQ(back->Frequency(), 48000);

    LogCapture log;
    // A folder can't be made below a regular file even with full permissions, so the failure
    // doesn't depend on the user running the tests.
    std::ofstream(out / "blocker") << "a file, not a folder";
    EXPECT_FALSE(ExportSoundSet(out / "blocker" / "sounds"));
    EXPECT_TRUE(log.Contains("Can't make the folder"));
}

}  // namespace
}  // namespace engine
