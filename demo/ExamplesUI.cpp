#include "demo/ExamplesUI.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace {

// Whether a press at the pointer starts over the scene rather than over an interface element.
bool PointerOverScene() {
    static std::vector<engine::RaycastResult> hits;  // kept between calls: no allocation per frame
    engine::EventSystem::RaycastAll(engine::Input::MousePosition(), hits);
    return hits.empty() || hits.front().Layer() != engine::Canvas::kUILayer;
}

}  // namespace

bool ExamplesUI::CheckGUI(int mouseButtonIndex, bool& UILockInstigator) {
    if (engine::Input::GetMouseButton(mouseButtonIndex)) {
        if (UIHelpOverlay) return false;
        if (UIClicked) return UILockInstigator;
        if (!UILockInstigator) {
            if (!PointerOverScene()) return false;
            UILockInstigator = true;
            UIClicked = true;
            return true;
        }
        // This caller's flag outlived the shared one: treat it as a release below.
    }
    if (engine::Input::GetMouseButtonUp(mouseButtonIndex)) ReleaseClaim(UILockInstigator);
    return false;
}

void ExamplesUI::ReleaseClaim(bool& UILockInstigator) {
    if (!UILockInstigator) return;
    UILockInstigator = false;
    UIClicked = false;
}
