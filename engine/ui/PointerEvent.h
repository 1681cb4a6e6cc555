#pragma once
// A raw pointer change for the interface's pointer routing: a finger or mouse button went down or up, or a
// pointer moved. The input module posts one per touch or mouse event as it arrives (the platform or an
// input script feeds it); tests may post them directly. Positions are screen pixels, origin bottom-left,
// y up. Pointer ids: a finger's id (0, 1, ...) for touches, -1 for the mouse, whatever its button.

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

enum class PointerButton : uint8_t { Left, Right, Middle };
enum class PointerEventKind : uint8_t { Down, Up, Move };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    int pointerId = -1;
    Vector2 position;
    PointerButton button = PointerButton::Left;

    static constexpr int kMousePointerId = -1;
    bool IsMouse() const { return pointerId < 0; }
};

}  // namespace engine
