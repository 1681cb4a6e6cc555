#pragma once
// Building interface objects from code, the way scene builders and tests make them: each object gets a
// RectTransform first (then its widget), the "UI" layer, and sensible sizes and colours. Widgets made of
// several objects (a button with its label, a slider with its background, fill and handle, a toggle with
// its box and check) are wired together here.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
class Transform;

class UiFactory {
public:
    // A screen-overlay canvas object (RectTransform + Canvas).
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
    // An empty interface object under `parent`, centred, of that size.
    static GameObject* CreateObject(std::string name, Transform* parent,
                                    const Vector2& size = {100.0f, 100.0f});
    static Image* CreateImage(std::string name, Transform* parent, const Color& color = Color::white,
                              const Vector2& size = {100.0f, 100.0f});
    static Text* CreateText(std::string name, Transform* parent, std::string text, float fontSize = 14.0f,
                            const Vector2& size = {160.0f, 30.0f});
    // A button with a child label named "Text".
    static Button* CreateButton(std::string name, Transform* parent, std::string label,
                                const Vector2& size = {160.0f, 30.0f});
    // A horizontal slider: "Background", "Fill Area/Fill" and "Handle Slide Area/Handle" children; the
    // handle (as wide as the slider is high) slides over the width less one handle.
    static Slider* CreateSlider(std::string name, Transform* parent, const Vector2& size = {160.0f, 20.0f});
    // A toggle: "Background/Checkmark" and a "Label".
    static Toggle* CreateToggle(std::string name, Transform* parent, std::string label,
                                const Vector2& size = {160.0f, 20.0f});
};

}  // namespace engine
