#pragma once
// The few interface pieces the game's scenes are built from, in one style: centred labels, orange
// buttons bound to a scene call, and full-screen panels with a fading group that start hidden.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/core/PersistentCall.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class GameUi {
public:
    // A canvas that scales with the screen from 1280 x 720.
    static engine::Canvas* Canvas(const char* name, int sortingOrder = 0);
    // Centred white text at `position` from `anchor`; the pointer passes through it.
    static engine::Text* Label(engine::Transform* parent, std::string text, float size,
                               engine::Vector2 anchor, engine::Vector2 position);
    // An orange button that makes `call` when clicked (none when the call names no method).
    static engine::Button* Button(engine::Transform* parent, const char* label, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::PersistentCall call);
    // Stretched over its parent, inactive and at alpha 0 until shown; `dim` puts a shade behind it.
    static engine::CanvasGroup* Panel(engine::Transform* parent, const char* name, bool dim);
    // The aiming mark at the screen's centre: a white dot and four white ticks, each on a dark rim, so it
    // reads on a bright sky and a dark wall alike. The pointer passes through it.
    static engine::GameObject* Crosshair(engine::Transform* parent);
    // Anchors `go` at one point of its parent, at that offset and size.
    static void Place(engine::GameObject& go, engine::Vector2 anchor, engine::Vector2 position,
                      engine::Vector2 size);
};
