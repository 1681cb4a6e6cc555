// Platform events reach the input module: fingers as touches with their ids, the mouse as the mouse,
// system key codes as key caps (repeats dropped), typed text.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/InputBridge.h"

namespace engine {
namespace {

// Feeds hand-made platform events to InputBridge, steps the engine once and reads the result
// through Input's static queries. The order matters: feed, step, then query. Key code translation
// needs no frame and is checked directly through KeyFromSystem.
class InputBridgeTest : public testing::EngineTest {
protected:
    void TearDown() override {
        // Input's state is shared by the whole program, and Q is pressed below without a release,
        // so it is cleared before the next test.
        Input::Reset();
        EngineTest::TearDown();
    }
    static PlatformEvent Event(PlatformEventType type) {
        PlatformEvent e;
        e.type = type;
        return e;
    }
};

TEST_F(InputBridgeTest, SystemKeysBecomeKeyCaps) {
    // SDL codes for printable keys are their characters, so 'w' and '7' stand for themselves. A
    // key with no match gives None.
    const struct {
        int system;
        KeyCode key;
    } cases[] = {{'w', KeyCode::W},
                 {'7', KeyCode::Alpha7},
                 {SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_F12, KeyCode::F12},
                 {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_KP_5, KeyCode::Keypad5},
                 {SDLK_UP, KeyCode::UpArrow},
                 {SDLK_PRINTSCREEN, KeyCode::None}};
    for (const auto& c : cases) EXPECT_EQ(InputBridge::KeyFromSystem(c.system), c.key) << c.system;
}

TEST_F(InputBridgeTest, FingersAreTouchesAndTheMouseIsTheMouse) {
    PlatformEvent finger = Event(PlatformEventType::PointerDown);
    finger.pointerId = 1;
    finger.position = {30, 40};
    InputBridge::Feed(finger);
    PlatformEvent mouse = Event(PlatformEventType::PointerDown);
    // Were this counted as a touch, TouchCount below would be 2.
    mouse.pointerId = -1;
    InputBridge::Feed(mouse);  // the pointer form of the mouse adds nothing
    // The button is left at its default, which must read as button 0.
    PlatformEvent press = Event(PlatformEventType::MouseButtonDown);
    press.position = {100, 50};
    InputBridge::Feed(press);
    PlatformEvent key = Event(PlatformEventType::KeyDown);
    key.key = 'q';
    InputBridge::Feed(key);
    // The same event is reused with another key, so E could only show up through the repeat.
    key.repeat = true;
    key.key = 'e';
    InputBridge::Feed(key);  // held-key repeats are not presses
    PlatformEvent text = Event(PlatformEventType::Text);
    text.text[0] = '3';
    InputBridge::Feed(text);
    Engine::Step();

    // Stops here if there is no touch, since GetTouch(0) needs one.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 50));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_EQ(Input::InputString(), "3");
}

}  // namespace
}  // namespace engine
