#pragma once
// Turns SDL events into platform events (see PlatformEvents.h): window points to drawable pixels with the
// origin moved to the bottom-left, the mouse's left button into pointer -1, and SDL's finger ids (large,
// device-specific numbers) into small pointer ids that stay fixed while the finger is down, the lowest free
// one for each new finger, as on a phone. Pure data in and out: testable with hand-made SDL events and no
// SDL initialisation.

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/platform/PlatformEvents.h"

namespace engine {

class SdlEventTranslator {
public:
    static constexpr int kMaxFingers = 10;

    // The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
    void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Appends what the SDL event means; events of no interest add nothing.
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);
    // Fingers currently down.
    int FingerCount() const;

private:
    Vector2 FromPoints(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    int FingerSlot(SDL_FingerID id, bool assign);

    struct Finger {
        SDL_FingerID id = 0;
        bool down = false;
    };
    Finger fingers_[kMaxFingers];
    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    bool leftHeld_ = false;
};

}  // namespace engine
