/*
 * Checks how queued input events turn into the state a game reads: keys, buttons, smoothed axes,
 * mouse motion, typed text and the cursor. The tests push events, step the engine so that the next
 * frame applies them, and then query Input; a query made before the step still sees the old state.
 * Further tests cover presses taken by an interface button, the default set of named inputs, and
 * the reading of key names. Expected axis values rest on a step of 1/60 second per frame.
 */
#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {
namespace {

class InputTest : public EngineTest {
protected:
    // Only queues the event; a test must step the engine before the change can be read.
    static void Key(bool down, KeyCode k) { Input::Push(InputEvent::Key(down, k)); }
};

// Follows one key through its edges: down is true just in the frame of the press, held lasts until
// the release, and up is true just in the frame of the release.
TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Key(true, KeyCode::W);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));  // applied at the start of the next frame
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::AnyKeyDown());
    Key(true, KeyCode::W);  // a repeat changes nothing
    Engine::Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::AnyKey());
    Key(false, KeyCode::W);
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::AnyKey());
    Engine::Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
}

// Both edges are reported in the one frame although the key is no longer held at its end. If only
// the final state were looked at, a quick tap between two frames would be lost.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesStillCounts) {
    Key(true, KeyCode::K);
    Key(false, KeyCode::K);
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::K));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::K));
    EXPECT_FALSE(Input::GetKey(KeyCode::K));
}

// Text events of one frame are joined in the order they were pushed. The second is a single
// character of three UTF-8 bytes, which must come through whole.
TEST_F(InputTest, TypedTextLastsOneFrame) {
    Input::Push(InputEvent::TextInput("1"));
    Input::Push(InputEvent::TextInput("\xE2\x88\x9E"));
    Engine::Step();
    EXPECT_EQ(Input::InputString(), "1\xE2\x88\x9E");
    Engine::Step();
    EXPECT_EQ(Input::InputString(), "");
}

// A released count of 0 means the key stays down for the whole case.
struct AxisCase {
    const char* name;
    int framesHeld;
    int framesReleased;
    float expected;
};

TEST_F(InputTest, KeyboardAxisFollowsSensitivityAndGravity) {
    // Sensitivity 3 and gravity 3 per second, at 60 frames per second: 0.05 per frame.
    const AxisCase cases[] = {
        {"one frame held", 1, 0, 0.05f},
        {"ten frames held", 10, 0, 0.5f},
        {"held long enough to saturate", 30, 0, 1.0f},
        {"released after saturating, 8 frames", 30, 8, 0.6f},
        {"released long enough", 30, 30, 0.0f},
        {"released before saturating", 10, 4, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the held key and the axis value that the previous case left behind.
        Engine::Initialize();
        Key(true, KeyCode::D);
        Engine::StepFrames(c.framesHeld);
        // The raw axis skips the smoothing: it reads 1 after a single held frame and 0 again once
        // the key is up.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
        if (c.framesReleased) {
            Key(false, KeyCode::D);
            Engine::StepFrames(c.framesReleased);
            EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
        }
        // The value is a sum of many float steps, so it is compared with a small tolerance.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-4);
    }
}

// Reversing direction drops the remaining 0.5 at once and starts from zero, so one frame of A
// gives -0.05. Without the snap the axis would only have come down to 0.45.
TEST_F(InputTest, OppositeKeySnapsThroughZero) {
    Key(true, KeyCode::RightArrow);
    Engine::StepFrames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
    Key(false, KeyCode::RightArrow);
    Key(true, KeyCode::A);
    Engine::Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    Key(true, KeyCode::D);  // both directions: no push either way
    Engine::Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

// With a time scale of 0 game time stands still, yet 10 frames still bring the axis to 10 * 0.05 =
// 0.5, so menus can use it during a pause.
TEST_F(InputTest, AxesSmoothInRealTimeWhilePaused) {
    Time::SetTimeScale(0.0f);
    Key(true, KeyCode::W);
    Engine::StepFrames(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
}

// Moves within a frame add up: from (100, 100) by way of (130, 90) to (150, 80) is (50, -20),
// which the axes scale to 5 and -2. Two wheel notches read 0.2 on the axis but stay 2 in the
// scroll delta. All of it is back to zero in the next frame.
TEST_F(InputTest, MouseAxesAreMotionTimesATenthAndTheWheelATenthPerNotch) {
    // Sets the starting position in a frame of its own, so that the later moves have something to
    // be measured from.
    Input::Push(InputEvent::MouseMove({100, 100}));
    Engine::Step();
    Input::Push(InputEvent::MouseMove({130, 90}));
    Input::Push(InputEvent::MouseMove({150, 80}));
    Input::Push(InputEvent::Wheel(2));
    Engine::Step();
    EXPECT_EQ(Input::MouseDelta(), Vector2(50, -20));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
    Engine::Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2::zero);
}

TEST_F(InputTest, TheFirstReportOfTheMousePositionIsNoMotion) {
    // The pointer reads (0, 0) until the platform first says where it is (entering the window, a click
    // that gives the window focus): that jump must not read as a drag across the screen.
    for (const InputEvent first : {InputEvent::MouseMove({640, 360}), [] {
                                       // The position is filled in by hand, with its flag, to make
                                       // a press that is also the first word of where the pointer
                                       // is.
                                       InputEvent press = InputEvent::MouseButton(true, 0);
                                       press.position = {640, 360};
                                       press.hasPosition = true;
                                       return press;
                                   }()}) {
        // Makes the pointer position unknown again, so that the second case is a first report too.
        Input::Reset();
        Input::Push(first);
        Engine::Step();
        EXPECT_EQ(Input::MousePosition(), Vector2(640, 360));
        EXPECT_EQ(Input::MouseDelta(), Vector2::zero);
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
        // From the second report on, the difference counts: 650 - 640 = 10.
        Input::Push(InputEvent::MouseMove({650, 360}));
        Engine::Step();
        EXPECT_EQ(Input::MouseDelta(), Vector2(10, 0));
    }
}

TEST_F(InputTest, LockedCursorStillReportsMotion) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    Input::Push(InputEvent::MouseMove({640, 360}));
    Engine::Step();
    // Relative mode: the pointer stays put, the motion comes on its own.
    Input::Push(InputEvent::MouseMotion({640, 360}, {12, 3}));
    // Explicit motion adds up within the frame: (12, 3) + (8, 0) = (20, 3). This event carries no
    // position of its own and moves the stored one by its delta, from 640 to 648, while the event
    // before it gave (640, 360) outright.
    Input::Push(InputEvent::MouseRelative({8, 0}));
    Engine::Step();
    EXPECT_EQ(Input::MouseDelta(), Vector2(20, 3));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_EQ(Input::MousePosition(), Vector2(648, 360));
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
    // Lock state and visibility must not survive an engine restart.
    Engine::Shutdown();
    Engine::Initialize();
    Input::MousePosition();  // brings the input module back
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}

// One press of mouse button 1 shows up as a mouse button, as a key code and in both named buttons
// bound to it.
TEST_F(InputTest, MouseButtonsAreKeysToo) {
    Input::Push(InputEvent::MouseButton(true, 1));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    EXPECT_TRUE(Input::GetButton("Aim"));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::Push(InputEvent::MouseButton(false, 1));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetButtonUp("Aim"));
    // A button number outside the known range reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(9));
}

// The raw mouse state and the named buttons part ways here: a press that an interface button takes
// is hidden from named buttons until it is released, wherever the pointer goes meanwhile.
TEST_F(InputTest, AMousePressAButtonTakesIsNotTheGames) {
    // A 100 x 100 button in the middle of the screen.
    Button* button = UiFactory::CreateButton("Resume", &UiFactory::CreateCanvas("Menu")->GetTransform(),
                                             "RESUME", {100, 100});
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Each call is exactly one frame. The pointer is moved first, so that the press or release in
    // the same frame happens at the new place.
    auto click = [](const Vector2& at, bool down, bool up) {
        Input::Push(InputEvent::MouseMotion(at, Vector2::zero));
        if (down) Input::Push(InputEvent::MouseButton(true, 0));
        if (up) Input::Push(InputEvent::MouseButton(false, 0));
        Engine::Step();
    };
    const Vector2 onButton(Screen::Width() * 0.5f, Screen::Height() * 0.5f), beside(10, 10);

    click(onButton, true, true);  // a quick click: down and up within one frame
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the device still reports the button";
    EXPECT_FALSE(Input::GetButtonDown("UseEquipment"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));

    click(onButton, true, false);  // held on the button, released beside it
    EXPECT_FALSE(Input::GetButtonDown("UseEquipment"));
    // The pointer has left the button with the press still down; the press stays taken, and so
    // does its release in the next call.
    click(beside, false, false);
    EXPECT_FALSE(Input::GetButton("UseEquipment"));
    click(beside, false, true);
    EXPECT_FALSE(Input::GetButtonUp("UseEquipment"));

    click(beside, true, false);  // a press nothing takes is the game's
    EXPECT_TRUE(Input::GetButtonDown("UseEquipment"));
    click(beside, false, true);
    EXPECT_TRUE(Input::GetButtonUp("UseEquipment"));
    // Still 1: the press that was released beside the button did not count as a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, EveryNamedInputTheGameAndFrameworkUseIsSetUp) {
    for (const char* name : {"Horizontal",
                             "Vertical",
                             "Mouse X",
                             "Mouse Y",
                             "Mouse ScrollWheel",
                             "Fire1",
                             "Fire2",
                             "Fire3",
                             "Jump",
                             "Submit",
                             "Cancel",
                             "Interact",
                             "Drop",
                             "Run",
                             "Crouch",
                             "ChangeFireMode",
                             "UseEquipment",
                             "ReloadEquipment",
                             "Aim",
                             "Heal",
                             "ChangeArms"})
        EXPECT_TRUE(Input::HasAxis(name)) << name;
    // Space is bound to both Jump and Submit. The Jump axis reads a full 1 after one frame, unlike
    // the movement axes, which would stand at 0.05.
    Key(true, KeyCode::Space);
    Engine::Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
}

// An unknown name gives neutral values. The axis query and the button query share one log message,
// so polling a misspelled name every frame does not flood the log.
TEST_F(InputTest, UnknownNamesReadNothingAndAreLoggedOnce) {
    LogCapture capture;
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Throttle"));
    EXPECT_EQ(capture.Count("Input axis or button Throttle is not set up"), 1);
}

// Jump is removed before it is added again, so that J is its only binding in this test.
TEST_F(InputTest, ConfigurationCanBeChangedAndReset) {
    Input::RemoveAxis("Jump");
    Input::AddAxis(InputAxis::Button("Jump", KeyCode::J));
    Key(true, KeyCode::J);
    Engine::Step();
    EXPECT_TRUE(Input::GetButton("Jump"));
    Input::ResetAxes();
    // J is still held, but the restored Jump no longer listens to it, and the change shows without
    // another step.
    EXPECT_FALSE(Input::GetButton("Jump"));
    // Ties the test to the size of the default set: adding or removing a default entry means
    // updating this number.
    EXPECT_EQ(Input::Axes().size(), 22u);
}

// The key is compared only when the name is expected to parse.
struct KeyNameCase {
    const char* name;
    bool ok;
    KeyCode key;
};

// Letter case does not matter, and a bare digit stands for the key in the top row, so "1" and
// "Alpha1" agree. Names just past a range must fail as a whole: "F0", "F13" and "Alpha10" are
// rejected, not cut down to a shorter name that would match.
TEST_F(InputTest, KeyNamesReadInAnyCase) {
    const KeyNameCase cases[] = {
        {"W", true, KeyCode::W},
        {"w", true, KeyCode::W},
        {"LeftShift", true, KeyCode::LeftShift},
        {"escape", true, KeyCode::Escape},
        {"F12", true, KeyCode::F12},
        {"f1", true, KeyCode::F1},
        {"Alpha1", true, KeyCode::Alpha1},
        {"1", true, KeyCode::Alpha1},
        {"Mouse2", true, KeyCode::Mouse2},
        {"Space", true, KeyCode::Space},
        {"F0", false, KeyCode::None},
        {"F13", false, KeyCode::None},
        {"Alpha10", false, KeyCode::None},
        {"", false, KeyCode::None},
        {"Hyper", false, KeyCode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCode k = KeyCode::None;
        EXPECT_EQ(ParseKeyCode(c.name, k), c.ok);
        if (c.ok) {
            EXPECT_EQ(k, c.key);
        }
    }
}

}  // namespace
}  // namespace engine::testing
