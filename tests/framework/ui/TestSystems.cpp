// The systems these tests run with (see EngineFixture.h): input for keys and the mouse, the interface
// system for layout, and animators for panels.

#include "../../engine/core/EngineFixture.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

void RegisterTestSystems() {
    InputSystem::Register();
    UiSystem::Register();
    AnimatorSystem::Register();
}

}  // namespace engine::testing
