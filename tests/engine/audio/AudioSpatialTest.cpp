// Positioned sound: roll-off with distance, panning by the listener's orientation, and the temporary
// sources of PlayClipAtPoint.

#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"
#include "engine/audio/SpatialGains.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using testing::ConstantClip;

// Checks positioned sound on two levels: first LogRolloff and SpatialGains as plain calculations,
// then whole sources heard through the null device. A source is at full level up to its minimum
// distance, falls off as minimum / distance beyond it, and is panned by how far it lies along the
// listener's right axis. The engine tests make a looping source with Emitter and pass it to
// HeardFrom, which measures and then destroys it, so that no two sources overlap. The last tests
// follow the temporary object of PlayClipAtPoint until it is gone.
TEST(SpatialGains, LogarithmicRolloffBetweenMinimumAndMaximumDistance) {
    struct Case {
        float distance, min, max, expected;
    };
    // The distance is held between minimum and maximum, then the minimum is divided by it: 2.5 /
    // 10 = 0.25. Past the maximum the level stays at 1/500 instead of dropping to silence. With a
    // minimum of 0 any distance above it gives 0.
    for (const Case c :
         {Case{0.0f, 1.0f, 500.0f, 1.0f}, Case{1.0f, 1.0f, 500.0f, 1.0f}, Case{4.0f, 1.0f, 500.0f, 0.25f},
          Case{10.0f, 2.5f, 500.0f, 0.25f}, Case{1000.0f, 1.0f, 500.0f, 1.0f / 500.0f},
          Case{50.0f, 5.0f, 1.0f, 1.0f},  // a maximum below the minimum counts as the minimum
          Case{3.0f, 0.0f, 500.0f, 0.0f}})
        EXPECT_FLOAT_EQ(LogRolloff(c.distance, c.min, c.max), c.expected)
            << c.distance << " " << c.min << " " << c.max;
}

TEST(SpatialGains, PansTowardTheSideOfTheSourceAndKeepsTheCentreAtFullLevel) {
    const Vector3 at = Vector3::zero, right = Vector3::right;
    struct Case {
        Vector3 position;
        float blend, left, right;
    };
    const float half = LogRolloff(2.0f, 1.0f, 500.0f);
    // In front and behind give the same gains, since only the right axis counts. Straight to one
    // side silences the other ear. At the listener's own position there is no direction, so both
    // ears get full level.
    for (const Case c : {Case{{0, 0, 2}, 1.0f, half, half}, Case{{2, 0, 0}, 1.0f, 0.0f, half},
                         Case{{-2, 0, 0}, 1.0f, half, 0.0f}, Case{{0, 0, -2}, 1.0f, half, half},
                         Case{{2, 0, 0}, 0.0f, 1.0f, 1.0f}, Case{{0, 0, 0}, 1.0f, 1.0f, 1.0f}}) {
        const StereoGains g = SpatialGains(at, right, c.position, c.blend, 1.0f, 500.0f);
        EXPECT_NEAR(g.left, c.left, 1e-5f) << c.position << " blend " << c.blend;
        EXPECT_NEAR(g.right, c.right, 1e-5f) << c.position << " blend " << c.blend;
    }
    // Half blended: half way between the 2D level and the positioned one, panned half way.
    const StereoGains g = SpatialGains(at, right, {20, 0, 0}, 0.5f, 1.0f, 500.0f);
    EXPECT_GT(g.right, g.left);
    EXPECT_GT(g.left, 0.0f);
    // Roll-off at 20 units is 0.05, and half way from 1 to that is 1 - 0.95 × 0.5 = 0.525. The
    // near ear gets all of it, the far ear a smaller share but not zero.
    EXPECT_NEAR(g.right, 1.0f + (1.0f / 20.0f - 1.0f) * 0.5f, 1e-5f);
}

TEST(SpatialGains, NotANumberPositionsGiveFiniteGains) {
    const float nan = std::nanf("");
    const StereoGains g = SpatialGains(Vector3::zero, Vector3::right, {nan, 0, nan}, 1.0f, 1.0f, 500.0f);
    // Voices are summed, so one NaN gain would spoil the output of all the others too. Which
    // finite values come out is left open.
    EXPECT_TRUE(std::isfinite(g.left) && std::isfinite(g.right));
}

class AudioSpatialTest : public testing::AudioTest {
protected:
    // A steady positioned sound of level 0.5 at `position`.
    AudioSource* Emitter(const Vector3& position, float blend = 1.0f) {
        // A constant looping clip makes the Rms of a channel simply 0.5 times its gain.
        AudioSource* source = NewSource(ConstantClip(0.5f, 1.0f));
        source->loop = true;
        source->SetSpatialBlend(blend);
        source->GetTransform().SetPosition(position);
        source->Play();
        return source;
    }
    // Uses up the source: after the call the pointer must not be used again. The second step
    // carries out the pending destroy, so the next source is heard alone.
    std::vector<float> HeardFrom(AudioSource* source) {
        Engine::Step(kFrame);  // past the gain glide of the first block
        std::vector<float> heard = Listen(1);
        Destroy(&source->GetGameObject());
        Engine::Step(kFrame);
        return heard;
    }
};

TEST_F(AudioSpatialTest, AFarSourceIsQuieterAndPansToItsSide) {
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    const std::vector<float> near = HeardFrom(Emitter({0, 0, 2}));
    const std::vector<float> far = HeardFrom(Emitter({0, 0, 50}));
    const std::vector<float> right = HeardFrom(Emitter({30, 0, 0}));
    const std::vector<float> left = HeardFrom(Emitter({-30, 0, 0}));
    const std::vector<float> flat = HeardFrom(Emitter({0, 0, 50}, 0.0f));

    // With a minimum distance of 1, level 0.5 becomes 0.5 / 2 = 0.25 here and 0.5 / 50 = 0.01 for
    // the far one.
    EXPECT_NEAR(testing::Rms(near, 0), 0.25f, 1e-4f);
    EXPECT_NEAR(testing::Rms(far, 0), 0.01f, 1e-4f);
    EXPECT_NEAR(testing::Rms(near, 0) / testing::Rms(far, 0), 25.0f, 0.1f);
    EXPECT_NEAR(testing::Rms(right, 1), 0.5f / 30.0f, 1e-4f);
    EXPECT_LT(testing::Rms(right, 0), 1e-6f);
    EXPECT_NEAR(testing::Rms(left, 0), 0.5f / 30.0f, 1e-4f);
    EXPECT_LT(testing::Rms(left, 1), 1e-6f);
    EXPECT_NEAR(testing::Rms(flat, 0), 0.5f, 1e-4f);  // a 2D sound ignores where it is
}

TEST_F(AudioSpatialTest, TheListenersPositionAndTurnDecideTheSide) {
    AudioListener* ears = GameObject::Create("Camera")->AddComponent<AudioListener>();
    ears->GetTransform().SetPosition({100, 0, 0});
    ears->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));  // facing -z: +x is now on the left
    const std::vector<float> heard = HeardFrom(Emitter({110, 0, 0}));
    // The source is 10 units from the listener, so 0.5 / 10 = 0.05. Measured from the origin it
    // would be 110 units away and far quieter.
    EXPECT_NEAR(testing::Rms(heard, 0), 0.05f, 1e-4f);
    EXPECT_LT(testing::Rms(heard, 1), 1e-6f);
    EXPECT_EQ(AudioListener::Active(), ears);
}

TEST_F(AudioSpatialTest, WithoutAListenerSoundsAreHeardFromTheOrigin) {
    EXPECT_EQ(AudioListener::Active(), nullptr);
    EXPECT_NEAR(testing::Rms(HeardFrom(Emitter({0, 0, 4})), 0), 0.125f, 1e-4f);
    AudioListener* ears = GameObject::Create("Camera")->AddComponent<AudioListener>();
    ears->GetTransform().SetPosition({0, 0, 3});
    // The listener at z = 3 is 1 unit from the source, which is within the minimum distance, so
    // the full 0.5 is heard instead of 0.5 / 4.
    EXPECT_NEAR(testing::Rms(HeardFrom(Emitter({0, 0, 4})), 0), 0.5f, 1e-4f);
    ears->SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}

TEST_F(AudioSpatialTest, PlayClipAtPointCleansUpAfterItself) {
    AudioSource* source = AudioSource::PlayClipAtPoint(ConstantClip(0.5f, 0.5f), {3, 0, 4}, 0.6f);
    ASSERT_NE(source, nullptr);
    // The Ref turns false once the object is destroyed. The raw source pointer can't tell, so
    // nothing may use it after the loop below.
    Ref<GameObject> object = &source->GetGameObject();
    EXPECT_EQ(object->Name(), "One shot audio");
    EXPECT_EQ(object->GetTransform().Position(), Vector3(3, 0, 4));
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_EQ(source->Volume(), 0.6f);
    EXPECT_EQ(source->Pitch(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    int frames = 0;
    // The cap ends the loop if the object is never removed, and the checks after it then fail.
    while (object && frames < 100) {
        Engine::Step(kFrame);
        ++frames;
    }
    EXPECT_FALSE(object);
    EXPECT_NEAR(frames, 31, 1);  // the clip's 30 frames, and the end-of-frame destroy
    EXPECT_EQ(Audio().ActiveVoiceCount(), 0);
}

TEST_F(AudioSpatialTest, PlayClipAtPointLastsTheRealClipLengthInSlowMotion) {
    Time::SetTimeScale(0.2f);
    Ref<GameObject> object =
        &AudioSource::PlayClipAtPoint(ConstantClip(0.5f, 0.5f), Vector3::zero)->GetGameObject();
    // A lifetime counted in scaled time would need 0.5 / 0.2 = 2.5 s, or 150 frames. After 32 the
    // object can only be gone if it follows the sound itself.
    Engine::StepFrames(32, kFrame);
    EXPECT_FALSE(object);
}

TEST_F(AudioSpatialTest, StoppingATemporarySourceRemovesItToo) {
    AudioSource* source = AudioSource::PlayClipAtPoint(ConstantClip(0.5f, 5.0f), Vector3::zero);
    Ref<GameObject> object = &source->GetGameObject();
    source->Stop();
    // The clip would run for 300 frames, so its removal after one step comes from Stop and not
    // from reaching the end.
    Engine::Step(kFrame);
    EXPECT_FALSE(object);
    LogCapture log;
    // Without a clip there is nothing to return, so callers that use the result have to check it
    // for null.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3::zero), nullptr);
    EXPECT_TRUE(log.Contains("PlayClipAtPoint was given no clip"));
}

}  // namespace
}  // namespace engine
