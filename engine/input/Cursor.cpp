/*
 * Records the cursor settings in one shared state that the setters write and the getters read
 * back, without applying anything itself.
 */
#include "engine/input/Cursor.h"

namespace engine {
namespace {
struct CursorState {
    CursorLockMode lock = CursorLockMode::None;
    bool visible = true;
    std::shared_ptr<Texture2D> texture;
    Vector2 hotspot;
};
// The static is built on first use, so a call during another file's static initialisation also
// finds it ready.
CursorState& State() {
    static CursorState state;
    return state;
}
}  // namespace

CursorLockMode Cursor::LockState() {
    return State().lock;
}
void Cursor::SetLockState(CursorLockMode mode) {
    State().lock = mode;
}
bool Cursor::Visible() {
    return State().visible;
}
void Cursor::SetVisible(bool visible) {
    State().visible = visible;
}
void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, const Vector2& hotspot) {
    State().texture = std::move(texture);
    State().hotspot = hotspot;
}
const std::shared_ptr<Texture2D>& Cursor::Texture() {
    return State().texture;
}
Vector2 Cursor::Hotspot() {
    return State().hotspot;
}
void Cursor::Reset() {
    // Replacing the whole state also releases its reference to the picture.
    State() = CursorState{};
}

}  // namespace engine
