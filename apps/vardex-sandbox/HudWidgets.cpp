/*
 * Builds text labels, animators and framework panels, returning the new component so that callers
 * can go on setting its fields or pass it to Place or Stretch.
 */
#include "apps/vardex-sandbox/HudWidgets.h"

#include "engine/animation/AnimationContent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"

namespace Sandbox::Hud {

engine::Text* Label(const char* name, engine::Transform* parent, const char* text, float size,
                    const engine::Vector2& box, engine::TextAnchor alignment) {
    engine::Text* label = engine::UiFactory::CreateText(name, parent, text, size, box);
    label->color = kText;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

engine::Animator* Animate(engine::GameObject& go, const char* controller) {
    auto* animator = go.AddComponent<engine::Animator>();
    animator->SetController(engine::AnimationContent::LoadController(controller));
    return animator;
}

Vardex::UserInterface::Panel* HiddenPanel(engine::GameObject& go) {
    auto* panel = go.AddComponent<Vardex::UserInterface::Panel>();
    // Both references are filled in after the panel is added; the HUD builders call this under an
    // inactive canvas, so they are in place before the panel wakes.
    panel->m_CanvasGroup = go.AddComponent<engine::CanvasGroup>();
    panel->m_Animator = Animate(go, "animation/ui/Panel.json");
    return panel;
}

}  // namespace Sandbox::Hud
