// A scripted run over a small test level, driven through the real input path (an input script, the
// keyboard-and-mouse component, movement, mouse look): walk ten metres, run, jump onto a box, crouch
// under a bar, stand up and look around. The trajectory must not depend on the frame rate.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptPlayer.h"

namespace Vardex::testing {
namespace {

using engine::Vector3;

// Every entry sits just before a multiple of 1/6 s, a frame boundary at 30, 60 and 144 frames per second,
// so each rate reads it in the frame that ends on that boundary.
constexpr const char* kScript = R"([
  {"t": 0.496, "type": "key_down", "key": "W"},
  {"t": 4.496, "type": "key_down", "key": "LeftShift"},
  {"t": 5.496, "type": "key", "key": "Space", "duration": 0.1},
  {"t": 7.163, "type": "key_up", "key": "LeftShift"},
  {"t": 7.329, "type": "key", "key": "C", "duration": 0.1},
  {"t": 11.496, "type": "key", "key": "C", "duration": 0.1},
  {"t": 12.496, "type": "key_up", "key": "W"},
  {"t": 13.496, "type": "mouse_move", "dx": 120, "dy": 0},
  {"t": 13.996, "type": "mouse_move", "dx": -40, "dy": 60},
  {"t": 14.496, "type": "mouse_move", "dx": 0, "dy": -90}
])";

constexpr float kBoxTop = 0.5f;
constexpr float kBoxStart = 14.8f, kBoxEnd = 18.0f;
// Low enough to stop a standing player (the capsule's top is at 2.08), high enough for a crouched one to
// pass with the capsule's step-up pass (1.08 + 0.3 step + 0.08 skin).
constexpr float kBarStart = 22.0f, kBarEnd = 23.0f, kBarBottom = 1.6f;

struct Sample {
    Vector3 feet;
    float yaw;
    float pitch;
    bool crouching;
};

class ScriptedRunTest : public PlayerTest {
protected:
    static void BuildLevel() {
        Box("Floor", Vector3{0, -0.5f, 20}, Vector3{10, 1, 60});
        const float boxLength = kBoxEnd - kBoxStart;
        Box("Box", Vector3{0, kBoxTop / 2, kBoxStart + boxLength / 2}, Vector3{4, kBoxTop, boxLength});
        Box("Bar", Vector3{0, kBarBottom + 0.1f, (kBarStart + kBarEnd) / 2},
            Vector3{4, 0.2f, kBarEnd - kBarStart});
    }

    // Runs the script at `fps`, sampling every 1/6 s of game time.
    static std::vector<Sample> RunAt(int fps) {
        engine::Engine::Shutdown();
        engine::testing::RegisterTestSystems();
        engine::Engine::Initialize();
        engine::Random::InitState(3);
        BuildLevel();
        PlayerRig rig = MakePlayer({}, {0, 0.1f, 0}, true);
        EXPECT_TRUE(engine::InputScriptPlayer::PlayText(kScript, "run"));
        const float frame = 1.0f / static_cast<float>(fps);
        const int framesPerSample = fps / 6;
        std::vector<Sample> samples;
        for (int i = 1; i <= 16 * fps; ++i) {
            engine::Engine::Step(frame);
            if (i % framesPerSample) continue;
            samples.push_back({rig.Feet(), rig.look->LookAngles().y, rig.look->LookAngles().x,
                               rig.player->Crouch.Active()});
        }
        return samples;
    }
};

TEST_F(ScriptedRunTest, TheTrajectoryIsTheSameAt30And60And144FramesPerSecond) {
    const std::vector<Sample> reference = RunAt(60);
    ASSERT_EQ(reference.size(), 96u);
    // The route itself: ten metres of walking, the box climbed by the jump, the bar passed crouching.
    auto at = [&](float seconds) { return reference[static_cast<size_t>(seconds * 6) - 1]; };
    EXPECT_GT(at(4.5f).feet.z, 9.0f);
    bool onBox = false, underBar = false;
    for (const Sample& s : reference) {
        if (s.feet.z > kBoxStart + 0.5f && s.feet.z < kBoxEnd - 0.5f && s.feet.y > kBoxTop) onBox = true;
        if (s.feet.z > kBarStart && s.feet.z < kBarEnd) {
            EXPECT_TRUE(s.crouching) << "under the bar";
            underBar = true;
        }
    }
    EXPECT_TRUE(onBox) << "the jump lands on the box";
    EXPECT_TRUE(underBar);
    EXPECT_GT(reference.back().feet.z, kBarEnd + 0.5f);
    EXPECT_FALSE(reference.back().crouching) << "stood up after the bar";
    EXPECT_NEAR(reference.back().yaw, 40.0f, 1e-3f);    // (120 - 40) px × 0.1 × 5°
    EXPECT_NEAR(reference.back().pitch, 15.0f, 1e-3f);  // -(60 - 90) px × 0.1 × 5°

    for (int fps : {30, 144}) {
        const std::vector<Sample> run = RunAt(fps);
        ASSERT_EQ(run.size(), reference.size()) << fps;
        float worst = 0.0f;
        for (size_t i = 0; i < run.size(); ++i) {
            worst = std::max(worst, (run[i].feet - reference[i].feet).Magnitude());
            EXPECT_NEAR(run[i].yaw, reference[i].yaw, 1e-3f) << fps << " fps, sample " << i;
            EXPECT_NEAR(run[i].pitch, reference[i].pitch, 1e-3f) << fps << " fps, sample " << i;
            EXPECT_EQ(run[i].crouching, reference[i].crouching) << fps << " fps, sample " << i;
        }
        std::printf("%d fps: largest distance from the 60 fps trajectory %.3f m\n", fps, worst);
        EXPECT_LT(worst, 0.15f) << fps << " fps";
    }
}

}  // namespace
}  // namespace Vardex::testing
