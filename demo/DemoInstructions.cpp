/*
 * Keeps one flag that Awake seeds and each F12 press flips. Refresh pushes that flag to both the
 * panel and the hint, so the two change together.
 */
#include "demo/DemoInstructions.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Vardex::Demo {

void DemoInstructions::Awake() {
    m_InstructionsEnabled = m_InstructionsEnabledOnStart;
    Refresh();
}

void DemoInstructions::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::F12)) return;
    m_InstructionsEnabled = !m_InstructionsEnabled;
    Refresh();
}

void DemoInstructions::Refresh() {
    // Either reference may yield null; the other is still updated.
    if (engine::GameObject* panel = m_InstructionsObject.Get()) panel->SetActive(m_InstructionsEnabled);
    if (engine::Text* hint = m_MessageToggleText.Get())
        hint->SetText(std::string("Press F12 to ") + (m_InstructionsEnabled ? "hide" : "show") +
                      " the instructions.");
}

}  // namespace Vardex::Demo
