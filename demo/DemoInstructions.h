#pragma once
// The instructions panel of a demonstration scene: F12 shows and hides it, and a one-line hint says what
// F12 will do next ("Press F12 to hide the instructions.").

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace Vardex::Demo {

class DemoInstructions : public engine::Behaviour {
public:
    bool m_InstructionsEnabledOnStart = true;
    engine::Ref<engine::Text> m_MessageToggleText;
    engine::Ref<engine::GameObject> m_InstructionsObject;
    bool m_InstructionsEnabled = false;

    void Awake() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace Vardex::Demo
