#pragma once
// The system mouse cursor: locked (held in place, motion still reported through the mouse axes) or free,
// shown or hidden, and an optional picture. The windowed platform applies these every frame; headless
// they are only recorded.

#include <memory>

#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;

enum class CursorLockMode : uint8_t { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
    // A picture for the cursor with its hot spot in pixels; null for the system arrow.
    static void SetCursor(std::shared_ptr<Texture2D> texture, const Vector2& hotspot);
    static const std::shared_ptr<Texture2D>& Texture();
    static Vector2 Hotspot();
    // Free, visible, the system arrow.
    static void Reset();
};

}  // namespace engine
