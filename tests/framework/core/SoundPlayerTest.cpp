// Clip selection, sound players, named effect sounds and the scene's audio helper.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Random.h"
#include "framework/core/AudioUtils.h"
#include "framework/core/EffectAudio.h"
#include "framework/core/ItemSelection.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {
namespace {

using engine::AudioClipPtr;
using engine::GameObject;
using Method = ItemSelection::Method;

// Plays short generated clips and reads the audio system's play history to learn which clip
// sounded, how loud and where. The fixture seeds the random generator and fills one player with
// clips named a, b and c, so the order can be checked by name. The other tests add the scene's
// audio helper, which plays 2D sounds and runs volume ramps as the engine steps, and effect sounds
// that objects share by name.
AudioClipPtr Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 1, 48000, std::vector<float>(480, 0.1f));
}

// The history is returned by value, so a result kept in a local does not grow when more sounds
// play.
std::vector<engine::AudioPlayRecord> Plays() {
    return engine::AudioSystem::Get().PlayHistory();
}

class SoundPlayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(7);
        for (const char* n : {"a", "b", "c"}) three.m_Clips.Add(Clip(n));
    }
    SoundPlayer three;
};

TEST_F(SoundPlayerTest, RandomExcludeLastNeverRepeatsAndOneElementAlwaysComes) {
    std::vector<int> list = {0, 1, 2};
    // Both start at -1, which matches no element, so the first draw is free to pick any of the
    // three.
    int last = -1;
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        const int picked = *ItemSelection::Select(list, last, Method::RandomExcludeLast);
        EXPECT_NE(picked, previous) << "draw " << i;
        previous = picked;
    }
    std::vector<int> one = {9};
    // Leaving out the last pick would leave nothing to choose from in a list of one. The element
    // must come each time, even with a last index of 5 that lies outside the list.
    last = 5;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*ItemSelection::Select(one, last, Method::RandomExcludeLast), 9);
    std::vector<int> none;
    EXPECT_EQ(ItemSelection::Select(none, last, Method::Random), nullptr);
}

TEST_F(SoundPlayerTest, SequenceFromAFreshPlayerPlaysTheClipsInOrder) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::AudioSource>();
    // A fresh player's last index is -1, so the sequence begins at index 0, and the fourth play
    // wraps round to a.
    for (int i = 0; i < 4; ++i) three.Play(Method::Sequence, source, 1.0f);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 4u);
    const char* expected[] = {"a", "b", "c", "a"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plays[static_cast<size_t>(i)].clip->Name(), expected[i]);
}

TEST_F(SoundPlayerTest, PlayUsesTheVolumeAndPitchRanges) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::AudioSource>();
    // Equal ends reduce each range to a single value, which makes the random volume and pitch
    // exact.
    three.m_VolumeRange = {0.5f, 0.5f};
    three.m_VolumeMultiplier = 0.5f;
    three.m_PitchRange = {1.2f, 1.2f};
    three.Play(source, 0.8f);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    // The volume is the product of the range value, the player's multiplier and the caller's
    // volume: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.2f);
    EXPECT_TRUE(plays[0].oneShot);

    three.PlayAtPosition(Method::Random, {3, 0, 0}, 1.0f);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].position, engine::Vector3(3, 0, 0));
}

TEST_F(SoundPlayerTest, NothingPlaysWithoutClipsOrSource) {
    SoundPlayer empty;
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::AudioSource>();
    empty.Play(source, 1.0f);
    empty.PlayAtPosition(Method::Random, {}, 1.0f);
    three.Play(nullptr, 1.0f);
    EXPECT_TRUE(Plays().empty());
    // A play that finds no clip leaves the last index as it was.
    EXPECT_EQ(empty.m_LastClipPlayed, -1);

    three.m_LastClipPlayed = 17;  // stale: the list got shorter since
    three.Play(Method::Sequence, source, 1.0f);
    EXPECT_EQ(Plays().back().clip->Name(), "a") << "a stale index starts over from the last clip";
}

TEST_F(SoundPlayerTest, TwoDSoundsNeedTheSceneAudioHelperAndWarnOnceWithoutIt) {
    // Make sure an earlier absence does not hide this one's warning.
    GameObject* helper = GameObject::Create("Audio");
    auto* utils = helper->AddComponent<AudioUtils>();
    three.Play2D(Method::Random, 1.0f);
    EXPECT_TRUE(Plays().empty()) << "no 2D source set: nothing plays";
    utils->m_2DAudioSource = helper->AddComponent<engine::AudioSource>();
    three.Play2D(Method::Random, 1.0f);
    EXPECT_EQ(Plays().size(), 1u);

    // Immediate destruction removes the helper before the next call, with no engine step between.
    engine::DestroyImmediate(helper);
    engine::LogCapture log;
    three.Play2D(Method::Random, 1.0f);
    three.Play2D(Method::Random, 1.0f);
    EXPECT_EQ(log.Count("There is no AudioUtils in the loaded scenes"), 1);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(SoundPlayerTest, VolumeRampsReplaceEachOtherAndAFadeToSilenceStops) {
    GameObject* go = GameObject::Create("Audio");
    auto* utils = go->AddComponent<AudioUtils>();
    // The true argument asks for a 2D source, which shows as a spatial blend of 0. The position is
    // local to the parent, and 2.5 becomes the minimum distance.
    auto* music = AudioUtils::CreateAudioSource("Music", &go->GetTransform(), {0, 1, 0}, true, 1.0f, 2.5f);
    EXPECT_EQ(music->Name(), "Music");
    EXPECT_EQ(music->SpatialBlend(), 0.0f);
    EXPECT_EQ(music->MinDistance(), 2.5f);
    EXPECT_EQ(music->GetTransform().LocalPosition(), engine::Vector3(0, 1, 0));
    music->clip = Clip("music");
    music->loop = true;
    music->Play();

    utils->LerpVolumeOverTime(music, 0.5f, 1.0f);
    // The last argument is a speed per second, not a duration. From 1.0 at 0.3 per second the
    // volume is 0.7 after one second and reaches 0 after about 3.3, within the 4 seconds stepped
    // in all.
    utils->LerpVolumeOverTime(music, 0.0f, 0.3f);  // replaces the first
    EXPECT_EQ(utils->RunningRampCount(), 1);
    engine::Engine::StepSeconds(1.0f, 0.1f);
    EXPECT_NEAR(music->Volume(), 0.7f, 0.02f);
    EXPECT_TRUE(music->IsPlaying());
    engine::Engine::StepSeconds(3.0f, 0.1f);
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_FALSE(music->IsPlaying()) << "faded to silence: stopped";
    EXPECT_EQ(utils->RunningRampCount(), 0);
}

TEST_F(SoundPlayerTest, TheFirstEffectAudioOfANameIsTheSoundOfAll) {
    // The sound kept for a name outlives the object that brought it, as the end of this test
    // shows, so a name already used in the same process would change the result.
    const std::string name =
        "door_creak_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    GameObject* first = GameObject::Create("First");
    // The object stays inactive while the component is added and filled in, so the name and clip
    // are in place before it becomes active.
    first->SetActive(false);
    auto* a = first->AddComponent<EffectAudio>();
    a->m_EffectName = name;
    a->m_SoundPlayer.m_Clips.Add(Clip("creak"));
    first->SetActive(true);
    GameObject* second = GameObject::Create("Second");
    second->SetActive(false);
    auto* b = second->AddComponent<EffectAudio>();
    b->m_EffectName = name;
    b->m_SoundPlayer.m_Clips.Add(Clip("squeak"));
    second->SetActive(true);
    second->GetTransform().SetPosition({0, 0, 4});

    engine::DestroyImmediate(first);
    b->PlayAudio3D(1.0f);
    ASSERT_EQ(Plays().size(), 1u);
    // The second object holds squeak but plays creak, the sound first registered under the name,
    // and plays it at its own position.
    EXPECT_EQ(Plays()[0].clip->Name(), "creak");
    EXPECT_EQ(Plays()[0].position, engine::Vector3(0, 0, 4));
}

}  // namespace
}  // namespace Vardex
