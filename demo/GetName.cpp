/*
 * Copies an example's name into the Text on this object once, in Start; a later change to the name
 * or to m_Index is not picked up.
 */
#include "demo/GetName.h"

#include "demo/ExamplesController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void GetName::Start() {
    const engine::Transform* parent = GetTransform().Parent();
    const engine::Transform* grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent) return;
    const auto* controller = grandparent->GetGameObject().GetComponent<ExamplesController>();
    const ExamplesController::Example* example = controller ? controller->ExampleAt(m_Index) : nullptr;
    auto* label = GetComponent<engine::Text>();
    if (example && label) label->SetText(example->Name);
}
