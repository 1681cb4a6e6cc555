/*
 * Pushes made-up touch and mouse events, advances the engine a frame at a time and checks what the
 * touch list and an on-screen touch field then report. Tests push first, call Engine::Step next
 * and read last, because events pushed between two steps are seen together after the second. The
 * plain touch tests read Input directly. The field tests add a canvas where a button covers one
 * corner of a full-screen field, so a press there has two possible receivers.
 */
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {
namespace {

class TouchTest : public EngineTest {
protected:
    // The fixed 800 by 600 screen gives the pixel positions their meaning: (750, 50) falls in the
    // button's corner and (300, 300) outside it. The size is set before the derived fixture builds
    // its canvas.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
    }
    // These push an event and do not step, so a test can put several events into one frame.
    static void Down(int finger, Vector2 p) { Input::Push(InputEvent::TouchDown(finger, p)); }
    static void Move(int finger, Vector2 p) { Input::Push(InputEvent::TouchMove(finger, p)); }
    static void Up(int finger) { Input::Push(InputEvent::TouchUp(finger)); }
};

// The game's look screen: an invisible full-screen touch field with a fire button above it.
class TouchFieldTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        Canvas* canvas = UiFactory::CreateCanvas("HUD");
        Image* area = UiFactory::CreateImage("TouchField", &canvas->GetTransform(), Color(1, 1, 1, 0));
        RectTransform::Of(area->GetGameObject())->Stretch();
        field = area->GetGameObject().AddComponent<TouchField>();
        // A sibling of the field, created after it; the tests rely on the button being the upper
        // one where the two overlap.
        button = UiFactory::CreateButton("Fire", &canvas->GetTransform(), "Fire", {100, 100});
        RectTransform* rt = RectTransform::Of(button->GetGameObject());
        rt->SetAnchors({1, 0}, {1, 0});
        rt->SetPivot({1, 0});  // bottom-right corner: x 700..800, y 0..100
        // The listener captures the fixture. gtest builds a new fixture for each test, so the
        // count starts at 0 every time.
        button->onClick.AddListener([this] { ++clicks; });
    }
    TouchField* field = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(TouchTest, TouchesListInArrivalOrderWithPhasesAndDeltas) {
    Down(3, {10, 10});
    Engine::Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Down(1, {50, 50});
    // Finger 3 moves after finger 1 lands but keeps index 0: the order is that of landing, not of
    // the latest event, and a finger's id is not its index.
    Move(3, {20, 15});
    Engine::Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 10) to (20, 15) is (10, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // A frame without events turns Moved into Stationary and clears the distance.
    Engine::Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);
    Up(3);
    Engine::Step();
    ASSERT_EQ(Input::TouchCount(), 2);  // listed as ended for one frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Engine::Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::FindTouch(3), nullptr);
    ASSERT_NE(Input::FindTouch(1), nullptr);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads a default touch
}

TEST_F(TouchTest, MovesOfAFingerNotOnTheScreenAreIgnored) {
    Move(2, {10, 10});
    // The lift of a finger that never landed must not leave an ended entry either.
    Up(2);
    Engine::Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchFieldTest, PressOnTheButtonAboveTheFieldReachesTheButtonNotTheField) {
    Down(0, {750, 50});
    Engine::Step();
    EXPECT_FALSE(field->pressed);
    Up(0);
    Engine::Step();
    // The click is counted once the finger has lifted over the button.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(field->pressed);

    Down(0, {300, 300});
    Engine::Step();
    EXPECT_TRUE(field->pressed);
    EXPECT_EQ(field->pointerId, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchFieldTest, DragGivesThePerFrameDistanceAndZeroAfterRelease) {
    Down(0, {300, 300});
    Engine::Step();
    EXPECT_EQ(field->touchDist, Vector2::zero);
    // Each distance is measured from the previous frame, not from the press: the repeated (330,
    // 295) gives zero, and the last step gives (300 - 330, 320 - 295) = (-30, 25).
    const Vector2 path[] = {{310, 300}, {330, 295}, {330, 295}, {300, 320}};
    const Vector2 deltas[] = {{10, 0}, {20, -5}, {0, 0}, {-30, 25}};
    for (int i = 0; i < 4; ++i) {
        Move(0, path[i]);
        Engine::Step();
        EXPECT_EQ(field->touchDist, deltas[i]) << "frame " << i;
    }
    Up(0);
    Engine::Step();
    EXPECT_EQ(field->touchDist, Vector2::zero);
    Engine::Step();
    EXPECT_EQ(field->touchDist, Vector2::zero);
    EXPECT_FALSE(field->pressed);
}

TEST_F(TouchFieldTest, WithTwoFingersTheFieldFollowsTheFingerThatPressedIt) {
    // Finger 0 holds the button; finger 1 drags the field.
    Down(0, {750, 50});
    // Stepping here puts finger 0 first in the list, so a field that read touch 0 instead of its
    // own finger would fail below.
    Engine::Step();
    Down(1, {200, 200});
    Engine::Step();
    ASSERT_TRUE(field->pressed);
    EXPECT_EQ(field->pointerId, 1);
    Move(1, {210, 200});
    Move(0, {760, 60});  // the other finger's motion does not count
    Engine::Step();
    EXPECT_EQ(field->touchDist, Vector2(10, 0));

    // Finger 0 lifts: finger 1 is now first in the list, and the field still follows it.
    Up(0);
    // The first step still lists finger 0 as ended; the second drops it.
    Engine::Step();
    Engine::Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    Move(1, {230, 190});
    Engine::Step();
    EXPECT_TRUE(field->pressed);
    // Measured from finger 1's last position: (230 - 210, 190 - 200).
    EXPECT_EQ(field->touchDist, Vector2(20, -10));
}

TEST_F(TouchFieldTest, TheMouseDragsTheFieldAsPointerMinusOne) {
    // The move comes first so that the press lands at (400, 300), on the field and away from the
    // button.
    Input::Push(InputEvent::MouseMove({400, 300}));
    Input::Push(InputEvent::MouseButton(true, 0));
    Engine::Step();
    ASSERT_TRUE(field->pressed);
    EXPECT_EQ(field->pointerId, -1);
    Input::Push(InputEvent::MouseMove({405, 310}));
    Engine::Step();
    EXPECT_EQ(field->touchDist, Vector2(5, 10));
    Input::Push(InputEvent::MouseButton(false, 0));
    Engine::Step();
    EXPECT_FALSE(field->pressed);
    EXPECT_EQ(field->touchDist, Vector2::zero);
}

}  // namespace
}  // namespace engine::testing
