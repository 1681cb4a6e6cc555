/*
 * Feeds touch and mouse events into a running level and checks how far the view turns, how the
 * sensitivity is stored, and how the head bobs on a walk. Input is queued with Push and takes
 * effect in the next Step, so the tests alternate the two. The touch field turns the movement of
 * one finger into a drag per frame, and the look script multiplies it by the sensitivity to get
 * degrees. Sensitivity passes between the slider, the script and PlayerData.json.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RouteTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

namespace flowtest {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector2;

// The level's look with no smoothing; the camera's pitch and the body's yaw in degrees (-180 .. 180).
class LookTest : public RouteTest {
protected:
    // Open fills level, which look() dereferences, so it has to come first. With smoothing off a
    // drag is applied in full in its own frame, and the tests can expect exact angles.
    void SetUp() override {
        RouteTest::SetUp();
        Open({1});
        look().smooth = false;
    }
    PlayerLookScript& look() { return *level->look; }
    float Yaw() const { return Signed(level->body->LocalEulerAngles().y); }
    float Pitch() const { return Signed(level->camera->LocalEulerAngles().x); }
    // Euler angles may come back as 0 to 360: 350 becomes -10, while 60 stays 60.
    static float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
    // One finger down on the field, moved by `by` in `steps` frames.
    static void Drag(int finger, Vector2 from, Vector2 by, int steps = 1) {
        // The press gets a frame of its own so that the first move has a position to be measured
        // from. The finger is still down at the end; a caller that needs it lifted pushes TouchUp
        // itself.
        Input::Push(InputEvent::TouchDown(finger, from));
        engine::Engine::Step();
        for (int i = 1; i <= steps; ++i) {
            // Each position is computed from the start rather than added up: 100 pixels in 4 steps
            // give offsets of 25, 50, 75 and 100.
            Input::Push(InputEvent::TouchMove(finger, from + by * (static_cast<float>(i) / steps)));
            engine::Engine::Step();
        }
    }
};

TEST_F(LookTest, AHundredPixelDragAtHalfSensitivityYawsFiftyDegrees) {
    ASSERT_EQ(look().XSensitivity, 0.5f);
    Drag(0, {400, 300}, {100, 0});
    EXPECT_NEAR(Yaw(), 50.0f, 0.01f);
    EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
}

TEST_F(LookTest, DraggingUpTiltsTheViewUpAndThePitchLimitsHold) {
    Drag(0, {400, 200}, {0, 20});
    EXPECT_NEAR(Pitch(), -10.0f, 0.01f);  // a negative x rotation looks up
    // However far the finger goes, the pitch stays within -60 .. 60.
    for (const float step : {40.0f, -40.0f}) {
        // Finger 0 is still down at y 220 from the drag above. At half sensitivity 40 pixels are
        // 20 degrees, so the first pass goes from -10 to -30 and -50, and then stays at -60. The
        // second pass starts from 220 again while the finger is at 1420, so its first move is a
        // jump of 1240 pixels, and the limits must hold for that as well.
        Vector2 at{400, 220};
        for (int frame = 0; frame < 30; ++frame) {
            at.y += step;
            Input::Push(InputEvent::TouchMove(0, at));
            engine::Engine::Step();
            EXPECT_LE(std::fabs(Pitch()), 60.0f + 0.01f);
        }
        EXPECT_NEAR(Pitch(), step > 0 ? -60.0f : 60.0f, 0.01f);
    }
}

TEST_F(LookTest, ReleasingGivesZeroDragInTheNextFrameAndTheLookKeepsItsTargetWhileOff) {
    Drag(0, {400, 300}, {40, 0});
    Input::Push(InputEvent::TouchUp(0));
    engine::Engine::Step();
    EXPECT_EQ(level->touchField->TouchDist, Vector2::zero);
    EXPECT_FALSE(level->touchField->Pressed);
    const float yaw = Yaw();
    look().SetEnabled(false);
    Drag(1, {400, 300}, {80, 0});
    EXPECT_NEAR(Yaw(), yaw, 0.01f);  // switched off: no turn
    // The finger is lifted and a frame stepped before the look is switched on, so no drag is left
    // over for it.
    Input::Push(InputEvent::TouchUp(1));
    engine::Engine::Step();
    look().SetEnabled(true);
    Drag(2, {400, 300}, {10, 0});
    // Just the new 10 pixels count, as 5 degrees. The 80 pixels dragged while the look was off are
    // not made up later.
    EXPECT_NEAR(Yaw(), yaw + 5.0f, 0.01f);
}

// The grenade button's finger comes down first and lifts during the drag: the look keeps following the
// finger that pressed it, never another finger or the mouse.
TEST_F(LookTest, ASecondFingerLiftingDoesNotMakeTheViewJump) {
    Input::Push(InputEvent::MouseMove({900, 100}));
    Input::Push(InputEvent::TouchDown(0, {1200, 80}));  // another finger, somewhere else
    engine::Engine::Step();
    Drag(1, {400, 300}, {10, 0});
    EXPECT_EQ(level->touchField->PointerId, 1);
    EXPECT_NEAR(Yaw(), 5.0f, 0.01f);
    Input::Push(InputEvent::TouchUp(0));
    engine::Engine::Step();
    Input::Push(InputEvent::MouseMove({100, 600}));
    Input::Push(InputEvent::TouchMove(1, {430, 300}));
    engine::Engine::Step();
    // Finger 1 went from 410 to 430, which adds 10 degrees to the first 5. Following the mouse or
    // finger 0 would give a far larger distance.
    EXPECT_EQ(level->touchField->TouchDist, Vector2(20, 0));
    EXPECT_NEAR(Yaw(), 15.0f, 0.01f);
}

TEST_F(LookTest, TheSliderSetsBothSensitivitiesAndStoresThem) {
    level->look->SensitivitySlider->SetValue(1.25f);
    EXPECT_EQ(look().XSensitivity, 1.25f);
    EXPECT_EQ(look().YSensitivity, 1.25f);
    EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->CameraLookSensitivity, 1.25f);
    // With the record removed, a change of sensitivity must not create a new one.
    Remove("PlayerData.json");
    look().SetPlayerSensitivity(0.8f);  // no record: this scene only
    EXPECT_EQ(look().XSensitivity, 0.8f);
    EXPECT_FALSE(Has("PlayerData.json"));
}

TEST_F(RouteTest, AStoredSensitivityIsTakenAndZeroOrNoRecordBecomesHalfWrittenBack) {
    struct Case {
        const char* stored;  // the record's text, or nullptr for none
        float expected;
    };
    // A stored 0 counts as not set and becomes 0.5. The currency of 40 must survive the write
    // back, which shows that the rest of the record is kept; a newly created record has 0.
    for (const Case& c :
         {Case{R"({"CameraLookSensitivity":0.9,"playerCurrancy":40})", 0.9f},
          Case{R"({"CameraLookSensitivity":0.0,"playerCurrancy":40})", 0.5f}, Case{nullptr, 0.5f}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            Write("PlayerData.json", c.stored);
        else
            Remove("PlayerData.json");
        Open({1});
        EXPECT_EQ(level->look->XSensitivity, c.expected);
        EXPECT_EQ(level->look->YSensitivity, c.expected);
        EXPECT_EQ(level->look->SensitivitySlider->Value(), c.expected);
        const std::optional<PlayerData> record = FileHandler::ReadFromJSON<PlayerData>("PlayerData.json");
        ASSERT_TRUE(record.has_value());
        ASSERT_TRUE(FileHandler::Flush());
        EXPECT_EQ(record->CameraLookSensitivity, c.expected);
        EXPECT_EQ(record->playerCurrancy, c.stored ? 40 : 0);
    }
}

TEST_F(RouteTest, TheClampKeepsAnAngleWithinItsLimitsAndLeavesOthersAlone) {
    Open({1});
    PlayerLookScript& look = *level->look;
    look.MinimumClampX = -60.0f;
    look.MaximumClampX = 60.0f;
    for (float angle : {-120.0f, -60.0f, -30.0f, 0.0f, 45.0f, 89.0f, 150.0f}) {
        SCOPED_TRACE(angle);
        const engine::Quaternion clamped =
            look.ClampRotationAroundXAxis(engine::Quaternion::Euler(angle, 0.0f, 0.0f));
        const float expected = std::fmin(std::fmax(angle, -60.0f), 60.0f);
        // The result is read as a quaternion scaled to w = 1, where x is the tangent of half the
        // angle. For 60 degrees x is tan(30), about 0.577, and twice its arctangent gives 60
        // again.
        EXPECT_NEAR(2.0f * std::atan(clamped.x) * engine::Mathf::Rad2Deg, expected, 0.01f);
    }
}

// A walk, then a stand: the camera holder bobs while walking and settles back; footsteps follow one
// another while walking and stop after the one playing.
TEST_F(RouteTest, TheHeadBobsAndFootstepsPlayWhileWalkingAndStopWhenStanding) {
    Open({1});
    PlayerHeadBoobing& bob = *level->headBob;
    // A single clip of known length, 4410 samples at 44100 per second, makes the number of steps
    // predictable.
    bob.playerFootStepsSounds = {
        engine::AudioClip::Create("step", 1, 44100, std::vector<float>(4410, 0.0f))};  // 0.1 s
    Route().StartGame();
    float lowest = bob.defaultPosY;
    float highest = bob.defaultPosY;
    int stepsStarted = 0;
    bool wasPlaying = false;
    for (int frame = 0; frame < 60; ++frame) {
        engine::Engine::Step();
        const float y = bob.GetTransform().LocalPosition().y;
        lowest = std::fmin(lowest, y);
        highest = std::fmax(highest, y);
        // Counts the change from silent to playing, so a sound that lasts several frames is one
        // step.
        if (bob.triggerStepSound && !wasPlaying) ++stepsStarted;
        wasPlaying = bob.triggerStepSound;
    }
    EXPECT_NEAR(bob.defaultPosY, RouteLevelBuilder::kEyeHeight, 1e-5f);
    EXPECT_NEAR(highest - bob.defaultPosY, bob.bobbingAmount, 0.01f);
    EXPECT_NEAR(bob.defaultPosY - lowest, bob.bobbingAmount, 0.01f);
    EXPECT_GE(stepsStarted, 8);  // back to back: one every 0.1 s
    const float pitch = level->player->GetComponent<engine::AudioSource>()->Pitch();
    EXPECT_GE(pitch, 0.85f);
    EXPECT_LE(pitch, 1.2f);

    ASSERT_TRUE(StepUntil([&] { return level->agent->DesiredVelocity().Magnitude() < 0.1f; }));
    // A second of standing lets the holder settle to its rest height and the last footstep run
    // out.
    engine::Engine::StepSeconds(1.0f);
    EXPECT_NEAR(bob.GetTransform().LocalPosition().y, bob.defaultPosY, 1e-3f);
    EXPECT_EQ(bob.timer, 0.0f);
    EXPECT_FALSE(bob.triggerStepSound);
}

}  // namespace
}  // namespace flowtest
