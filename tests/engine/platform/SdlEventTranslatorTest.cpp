// System events become platform events: pixels from the bottom-left, the mouse's left button as pointer
// -1, fingers as small ids that stay with the finger, and nothing doubled by SDL's synthetic events.

#include <gtest/gtest.h>

#include "engine/platform/SdlEventTranslator.h"

namespace engine {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // A 400 x 300 point window drawn at twice the pixels (a high-DPI screen).
    void SetUp() override { t.SetWindowSize(400, 300, 800, 600); }
    std::vector<PlatformEvent> Feed(const SDL_Event& e) {
        std::vector<PlatformEvent> out;
        t.Translate(e, out);
        return out;
    }
    SdlEventTranslator t;
};

TEST_F(SdlEventTranslatorTest, TheLeftMouseButtonIsPointerMinusOne) {
    auto down = Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].type, PlatformEventType::MouseButtonDown);
    EXPECT_EQ(down[1].type, PlatformEventType::PointerDown);
    EXPECT_EQ(down[1].pointerId, -1);
    EXPECT_EQ(down[1].position, Vector2(200, 500));  // doubled, and measured from the bottom

    auto drag = Feed(Motion(110, 40, 10, -10));
    ASSERT_EQ(drag.size(), 2u);
    EXPECT_EQ(drag[0].type, PlatformEventType::MouseMove);
    EXPECT_EQ(drag[1].type, PlatformEventType::PointerMove);
    EXPECT_EQ(drag[1].delta, Vector2(20, 20));  // moving up the window is +y

    EXPECT_EQ(Feed(MouseButton(SDL_MOUSEBUTTONUP, 110, 40)).back().type, PlatformEventType::PointerUp);
    EXPECT_EQ(Feed(Motion(120, 40, 10, 0)).size(), 1u);  // hovering is not a touch

    // Other buttons are mouse buttons only.
    auto right = Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].button, 1);
    // Mouse events SDL makes up from touches are dropped: the fingers report themselves.
    EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
}

TEST_F(SdlEventTranslatorTest, FingersGetTheLowestFreeIdAndKeepIt) {
    const struct {
        Uint32 type;
        SDL_FingerID finger;
        int expectedId;
    } steps[] = {
        {SDL_FINGERDOWN, 9001, 0}, {SDL_FINGERDOWN, 4242, 1},   {SDL_FINGERMOTION, 4242, 1},
        {SDL_FINGERUP, 9001, 0},   {SDL_FINGERMOTION, 4242, 1}, {SDL_FINGERDOWN, 77, 0},
        {SDL_FINGERUP, 4242, 1},   {SDL_FINGERUP, 77, 0},
    };
    for (const auto& s : steps) {
        auto out = Feed(Finger(s.type, s.finger, 0.25f, 0.25f));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].pointerId, s.expectedId) << s.finger;
        EXPECT_EQ(out[0].position, Vector2(200, 450));
    }
    EXPECT_EQ(t.FingerCount(), 0);
    // A finger nobody saw land, and the mouse's synthetic touches, are ignored.
    EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)).empty());
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
    // More fingers than followed: the extra ones are ignored rather than given a clashing id.
    for (int i = 0; i < SdlEventTranslator::kMaxFingers; ++i) Feed(Finger(SDL_FINGERDOWN, 100 + i, 0, 0));
    EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 999, 0, 0)).empty());
}

TEST_F(SdlEventTranslatorTest, KeysTextWheelAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.repeat = 1;
    auto k = Feed(key);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].key, 27);
    EXPECT_TRUE(k[0].repeat);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s",
                  "\xE2\x88\x9E"
                  "7");
    EXPECT_STREQ(Feed(text)[0].text,
                 "\xE2\x88\x9E"
                 "7");

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(Feed(wheel)[0].delta, Vector2(0, -1));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Feed(quit)[0].type, PlatformEventType::Quit);
}

}  // namespace
}  // namespace engine
