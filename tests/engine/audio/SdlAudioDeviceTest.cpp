// The SDL output on a machine that may have no sound card: it opens (falling back to the dummy driver),
// its callback moves playback on its own thread, and switching back to the null device is clean.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

class SdlAudioDeviceTest : public testing::AudioTest {};

TEST_F(SdlAudioDeviceTest, OpensAndPlaysOnItsOwnThread) {
    LogCapture log;
    ASSERT_TRUE(Audio().OpenSdlDevice());
    EXPECT_NE(Audio().DeviceName(), "null");
    EXPECT_EQ(Audio().NullDevice(), nullptr);
    AudioSource* source = NewSource(testing::SineClip(440.0, 0.5f));
    source->loop = true;
    source->Play();
    // The sound card's pace, not the frame's: wait (at most a few seconds) for the callback to move it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source->Time() == 0.0f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Engine::Step(kFrame);
    }
    EXPECT_GT(source->Time(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    Engine::Step(kFrame);
    Audio().UseNullDevice();
    EXPECT_EQ(Audio().DeviceName(), "null");
    source->Play();
    Engine::StepFrames(3, kFrame);
    EXPECT_NEAR(source->Time(), 3 * kFrame, 1e-3f);
}

}  // namespace
}  // namespace engine
