/*
 * Builds widgets bottom-up from shared helpers: CreateObject makes the node, CreateImage and
 * CreateText add a graphic to it, and the button, slider and toggle builders combine these. In the
 * composite widgets the behaviour component is added to the root object and then pointed at the
 * parts it drives. Child order matters, since later siblings are laid out and drawn after earlier
 * ones. The returned pointers refer to components owned by their game objects.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

Canvas* UiFactory::CreateCanvas(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetLayer(Canvas::kUILayer);
    // Added before the Canvas, so the rectangle is already there when the canvas component
    // arrives.
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* UiFactory::CreateObject(std::string name, Transform* parent, const Vector2& size) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->SetLayer(Canvas::kUILayer);
    go->AddComponent<RectTransform>()->SetSizeDelta(size);
    return go;
}

Image* UiFactory::CreateImage(std::string name, Transform* parent, const Color& color, const Vector2& size) {
    auto* image = CreateObject(std::move(name), parent, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* UiFactory::CreateText(std::string name, Transform* parent, std::string text, float fontSize,
                            const Vector2& size) {
    auto* label = CreateObject(std::move(name), parent, size)->AddComponent<Text>();
    label->SetText(std::move(text));
    label->fontSize = fontSize;
    // A dark grey default; callers can change it, as they can the other public fields, on the
    // returned label.
    label->color = Color(0.196f, 0.196f, 0.196f, 1.0f);
    return label;
}

Button* UiFactory::CreateButton(std::string name, Transform* parent, std::string label, const Vector2& size) {
    Image* face = CreateImage(std::move(name), parent, Color::white, size);
    // The button shares the object of its face, so the graphic that is hit and the component that
    // handles the click sit together.
    auto* button = face->GetGameObject().AddComponent<Button>();
    button->targetGraphic = face;
    Text* text = CreateText("Text", &face->GetTransform(), std::move(label), 14.0f);
    RectTransform::Of(text->GetGameObject())->Stretch();
    text->alignment = TextAnchor::MiddleCenter;
    // Keeps the label out of raycasts, so a pointer over the text hits the face beneath it.
    text->raycastTarget = false;
    return button;
}

Slider* UiFactory::CreateSlider(std::string name, Transform* parent, const Vector2& size) {
    GameObject* root = CreateObject(std::move(name), parent, size);
    // Created first so that the fill and then the handle are drawn over it.
    Image* background = CreateImage("Background", &root->GetTransform(), Color(0.8f, 0.8f, 0.8f, 1.0f));
    RectTransform::Of(background->GetGameObject())->Stretch();

    GameObject* fillArea = CreateObject("Fill Area", &root->GetTransform());
    RectTransform::Of(*fillArea)->Stretch();
    Image* fill = CreateImage("Fill", &fillArea->GetTransform(), Color(0.3f, 0.6f, 1.0f, 1.0f));
    RectTransform* fillRect = RectTransform::Of(fill->GetGameObject());
    fillRect->Stretch();

    // The handle's centre slides along the area, inset by half a handle so the handle stays inside.
    GameObject* slideArea = CreateObject("Handle Slide Area", &root->GetTransform());
    RectTransform* slideRect = RectTransform::Of(*slideArea);
    slideRect->Stretch();
    // On stretched anchors a negative size delta shrinks the area below its parent. For a 160 by
    // 20 slider it is 160 - 20 = 140 wide, from 10 to 150, so a 20-wide handle centred at either
    // end just touches the slider's edge.
    slideRect->SetSizeDelta({-size.y, 0.0f});
    Image* handle = CreateImage("Handle", &slideArea->GetTransform(), Color::white, {size.y, 0.0f});
    RectTransform* handleRect = RectTransform::Of(handle->GetGameObject());

    auto* slider = root->AddComponent<Slider>();
    slider->targetGraphic = handle;
    slider->fillRect = fillRect;
    slider->handleRect = handleRect;
    // Re-applies the visuals now that the parts are wired.
    slider->SetValueWithoutNotify(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    // Sets the handle's size again after the value calls, keeping its width equal to the slider's
    // height.
    handleRect->SetSizeDelta({size.y, 0.0f});
    return slider;
}

Toggle* UiFactory::CreateToggle(std::string name, Transform* parent, std::string label, const Vector2& size) {
    GameObject* root = CreateObject(std::move(name), parent, size);
    Image* box = CreateImage("Background", &root->GetTransform(), Color::white, {size.y, size.y});
    RectTransform* boxRect = RectTransform::Of(box->GetGameObject());
    // Both anchors and the pivot sit at the middle of the left edge, so the square box stays flush
    // left and vertically centred whatever the root's width.
    boxRect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    boxRect->SetPivot({0.0f, 0.5f});
    Image* check = CreateImage("Checkmark", &box->GetTransform(), Color(0.2f, 0.2f, 0.2f, 1.0f),
                               {size.y * 0.6f, size.y * 0.6f});
    // The pointer then hits the box behind the checkmark, which is also the toggle's target
    // graphic.
    check->raycastTarget = false;
    Text* text = CreateText("Label", &root->GetTransform(), std::move(label), 14.0f);
    RectTransform* textRect = RectTransform::Of(text->GetGameObject());
    textRect->Stretch();
    textRect->SetAnchoredPosition({size.y * 0.75f, 0.0f});
    // The label is narrowed by 1.5 heights and moved right by half of that, which leaves its right
    // edge in place. At 160 by 20 it is 130 wide and runs from 30 to 160, 10 clear of the 20-wide
    // box.
    textRect->SetSizeDelta({-size.y * 1.5f, 0.0f});
    text->alignment = TextAnchor::MiddleLeft;
    text->raycastTarget = false;

    auto* toggle = root->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    // The toggle fades this graphic with its state, while the box stays visible.
    toggle->graphic = check;
    return toggle;
}

}  // namespace engine
