/*
 * Converts SDL events into platform events, appending zero, one or two per call. Translate
 * switches on the SDL type, with FromPoints and FromNormalized placing positions and FingerSlot
 * choosing pointer ids. Between calls it remembers the window sizes, which fingers are down and
 * whether the left button is held, so events must be passed in arrival order and SetWindowSize
 * called before positions are converted.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Sizes are raised to at least 1, because the window size is a divisor in the point-to-pixel scale
// and could otherwise be zero.
void SdlEventTranslator::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth,
                                       int drawableHeight) {
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

// Scales points to pixels, then flips y. With a 1280x720 window and a 2560x1440 drawable, the
// point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vector2 SdlEventTranslator::FromPoints(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / windowWidth_,
                sy = static_cast<float>(drawableHeight_) / windowHeight_;
    return {x * sx, drawableHeight_ - y * sy};
}

// SDL gives finger positions as fractions of the window with y down, so only the drawable size
// matters: y = 0.25 on a 1440-pixel height gives 0.75 * 1440 = 1080.
Vector2 SdlEventTranslator::FromNormalized(float x, float y) const {
    return {x * drawableWidth_, (1.0f - y) * drawableHeight_};
}

// Looks for a finger already being followed before taking a free slot, so a repeated down event
// for the same finger keeps its number instead of using a second one.
int SdlEventTranslator::FingerSlot(SDL_FingerID id, bool assign) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].id == id) return i;
    // A move or lift of a finger that holds no slot gives -1, and Translate drops it.
    if (!assign) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingers_[i].down) {
            fingers_[i] = {id, true};
            return i;
        }
    }
    return -1;  // more fingers than we follow: the extra one is ignored
}

int SdlEventTranslator::FingerCount() const {
    return static_cast<int>(
        std::count_if(std::begin(fingers_), std::end(fingers_), [](const Finger& f) { return f.down; }));
}

void SdlEventTranslator::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    PlatformEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also reach SDL as synthetic mouse events; the fingers below already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            ev.position = FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // SDL counts left 1, middle 2, right 3, while MouseButton has right 1 and middle 2,
            // hence the swap. Extra buttons shift down by one: SDL's 4 becomes 3.
            ev.button = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : e.button.button - 1;
            ev.type = down ? PlatformEventType::MouseButtonDown : PlatformEventType::MouseButtonUp;
            out.push_back(ev);
            // The button event goes out first, then the pointer event. Comparing with leftHeld_
            // keeps pointer -1 strictly alternating between down and up, even if SDL reports the
            // same state twice.
            if (ev.button == 0 && down != leftHeld_) {
                leftHeld_ = down;
                ev.type = down ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
                ev.pointerId = -1;
                out.push_back(ev);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            const float sx = static_cast<float>(drawableWidth_) / windowWidth_;
            const float sy = static_cast<float>(drawableHeight_) / windowHeight_;
            ev.type = PlatformEventType::MouseMove;
            ev.position = FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Movement needs the scale and the y sign change but not the height offset, since it
            // is a difference and not a position.
            ev.delta = {e.motion.xrel * sx, -e.motion.yrel * sy};
            out.push_back(ev);
            // Pointer -1 exists only while the left button is held, like a finger that is
            // touching, so hovering gives MouseMove alone.
            if (leftHeld_) {
                ev.type = PlatformEventType::PointerMove;
                ev.pointerId = -1;
                out.push_back(ev);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped ("natural") scrolling SDL reports reversed amounts; undoing that keeps
            // y > 0 meaning away from the user.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.type = PlatformEventType::MouseWheel;
            ev.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse's own synthetic touches would double pointer -1.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            ev.pointerId = slot;
            ev.position = FromNormalized(e.tfinger.x, e.tfinger.y);
            ev.delta = {e.tfinger.dx * drawableWidth_, -e.tfinger.dy * drawableHeight_};
            ev.type = e.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                      : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                               : PlatformEventType::PointerMove;
            // Frees the slot for the next finger; ev already holds the id. If fingers 0 and 1 are
            // down and 0 lifts, the next to land becomes 0 while the other stays 1.
            if (e.type == SDL_FINGERUP) fingers_[slot].down = false;
            out.push_back(ev);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            ev.key = e.key.keysym.sym;
            ev.scancode = e.key.keysym.scancode;
            ev.repeat = e.key.repeat != 0;
            out.push_back(ev);
            return;
        case SDL_TEXTINPUT:
            ev.type = PlatformEventType::Text;
            // Copies at most 31 bytes into the zero-filled array, so the last byte stays NUL.
            std::memcpy(ev.text, e.text.text, std::min(std::strlen(e.text.text), sizeof ev.text - 1));
            out.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = PlatformEventType::FocusGained;
                out.push_back(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.type = PlatformEventType::FocusLost;
                out.push_back(ev);
            }
            return;  // size changes come from the window, which knows the drawable size
        case SDL_APP_WILLENTERBACKGROUND:
            ev.type = PlatformEventType::EnteringBackground;
            out.push_back(ev);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.type = PlatformEventType::EnteredForeground;
            out.push_back(ev);
            return;
        case SDL_QUIT:
            ev.type = PlatformEventType::Quit;
            out.push_back(ev);
            return;
        default:
            return;
    }
}

}  // namespace engine
