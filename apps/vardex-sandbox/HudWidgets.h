#pragma once
// The small builders the sandbox's interface files share: placing a widget at a screen point, stretching
// it over its parent, a label in the interface's text colour, an animator playing one of the interface
// controllers of content/animation/ui, and a framework panel that starts hidden and fades with its
// visibility.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Panel.h"

namespace Sandbox::Hud {

inline const engine::Color kText{0.92f, 0.93f, 0.92f, 1.0f};

inline engine::GameObject& ObjectOf(engine::GameObject& go) {
    return go;
}
inline engine::GameObject& ObjectOf(engine::Component& component) {
    return component.GetGameObject();
}

// Anchors the widget at a point of its parent (0..1 each way) with its pivot there, offset in pixels.
template <class T>
T* Place(T* widget, const engine::Vector2& anchor, const engine::Vector2& offset = {0.0f, 0.0f}) {
    engine::RectTransform* rect = engine::RectTransform::Of(ObjectOf(*widget));
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(offset);
    return widget;
}

// Stretches the widget over the whole of its parent.
template <class T>
T* Stretch(T* widget) {
    engine::RectTransform* rect = engine::RectTransform::Of(ObjectOf(*widget));
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return widget;
}

// A label that lets the pointer through.
engine::Text* Label(const char* name, engine::Transform* parent, const char* text, float size,
                    const engine::Vector2& box, engine::TextAnchor alignment);

engine::Animator* Animate(engine::GameObject& go, const char* controller);

// A panel on the object, hidden until shown: its canvas group, the panel animator and the fade.
Vardex::UserInterface::Panel* HiddenPanel(engine::GameObject& go);

}  // namespace Sandbox::Hud
