#pragma once
// One finger on the screen this frame. A touch is listed from the frame it begins (phase Began) to the
// frame it ends (phase Ended), then dropped; the list keeps the order in which fingers came down.

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // movement since the last frame (zero in the frame it began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
