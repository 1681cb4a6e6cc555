/*
 * Creates interface objects through UiFactory, then sets their layout and look. Label, Button and
 * Crosshair go through Place(), which pins an object to a single point, while Panel stretches over
 * its parent. Under a canvas from Canvas(), sizes and offsets count in units of its 1280 x 720
 * reference, not in screen pixels.
 */
#include "game/flow/GameUi.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {
const engine::Color kShade{0.08f, 0.09f, 0.12f, 0.55f};
const engine::Color kButtonFace{0.95f, 0.62f, 0.1f, 1.0f};
const engine::Vector2 kButtonSize{260.0f, 64.0f};
constexpr float kButtonFontSize = 28.0f;
constexpr float kLabelWidth = 900.0f;
}  // namespace

engine::Canvas* GameUi::Canvas(const char* name, int sortingOrder) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(name, sortingOrder);
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.0f, 720.0f};
    return canvas;
}

void GameUi::Place(engine::GameObject& go, engine::Vector2 anchor, engine::Vector2 position,
                   engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    // Both anchors are the same point, so the object does not stretch with its parent and the size
    // delta is its whole size.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

engine::Text* GameUi::Label(engine::Transform* parent, std::string text, float size, engine::Vector2 anchor,
                            engine::Vector2 position) {
    // The box height follows the font size: 40 gives 56 and 24 gives 33.6. Labels stacked by hand
    // need offsets that allow for this.
    const engine::Vector2 box{kLabelWidth, size * 1.4f};
    engine::Text* label = engine::UiFactory::CreateText("Label", parent, std::move(text), size, box);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::white;
    label->raycastTarget = false;
    Place(label->GetGameObject(), anchor, position, box);
    return label;
}

engine::Button* GameUi::Button(engine::Transform* parent, const char* label, engine::Vector2 anchor,
                               engine::Vector2 position, engine::PersistentCall call) {
    engine::Button* button = engine::UiFactory::CreateButton(label, parent, label, kButtonSize);
    Place(button->GetGameObject(), anchor, position, kButtonSize);
    if (auto* face = button->GetComponent<engine::Image>()) face->color = kButtonFace;
    if (auto* text = button->GetComponentInChildren<engine::Text>(true))
        text->fontSize = kButtonFontSize;  // (true): panels are built inactive
    if (!call.method.empty()) button->onClick.AddPersistentCall(std::move(call));
    return button;
}

engine::CanvasGroup* GameUi::Panel(engine::Transform* parent, const char* name, bool dim) {
    engine::GameObject* panel = engine::UiFactory::CreateObject(name, parent);
    engine::RectTransform::Of(*panel)->Stretch();
    if (dim) {
        // The shade is made before the caller can add anything, so it is the first child and later
        // labels and buttons draw over it.
        engine::Image* shade = engine::UiFactory::CreateImage("Shade", &panel->GetTransform(), kShade);
        engine::RectTransform::Of(shade->GetGameObject())->Stretch();
        shade->raycastTarget = false;
    }
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    // Two things hide the panel, and showing it takes both. LoadingManager activates the object
    // and then fades the group in; the closing scene activates it while building and leaves only
    // the alpha to be raised.
    group->SetAlpha(0.0f);
    panel->SetActive(false);
    return group;
}

engine::GameObject* GameUi::Crosshair(engine::Transform* parent) {
    engine::GameObject* cross = engine::UiFactory::CreateObject("Crosshair", parent);
    Place(*cross, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    const struct {
        engine::Vector2 at, size;
    } marks[] = {{{0.0f, 0.0f}, {4.0f, 4.0f}},
                 {{0.0f, 12.0f}, {3.0f, 10.0f}},
                 {{0.0f, -12.0f}, {3.0f, 10.0f}},
                 {{12.0f, 0.0f}, {10.0f, 3.0f}},
                 {{-12.0f, 0.0f}, {10.0f, 3.0f}}};
    constexpr float kRim = 2.0f;
    // Each mark gets its rim first and its white part second, so the white lies on top. The rim
    // adds 2 on every side: a 3 x 10 tick gets one of 7 x 14. With its centre 12 out, that rim
    // spans 5 to 19, clear of the dot's rim, which ends at 4, and inside the 40 x 40 box. Ticks
    // moved much closer would let a later rim cover the dot.
    for (const auto& mark : marks)
        for (const bool rim : {true, false}) {
            const engine::Vector2 size =
                rim ? engine::Vector2{mark.size.x + 2 * kRim, mark.size.y + 2 * kRim} : mark.size;
            engine::Image* part = engine::UiFactory::CreateImage(
                rim ? "Rim" : "Mark", &cross->GetTransform(),
                rim ? engine::Color{0.0f, 0.0f, 0.0f, 0.8f} : engine::Color::white, size);
            part->raycastTarget = false;
            Place(part->GetGameObject(), {0.5f, 0.5f}, mark.at, size);
        }
    return cross;
}
