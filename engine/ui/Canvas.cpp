/*
 * Keeps enabled canvases registered with UiSystem and works out how many screen pixels one canvas
 * unit covers.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Get().AddCanvas(*this);
}
void Canvas::OnDisable() {
    UiSystem::Get().RemoveCanvas(*this);
}

float Canvas::ComputeScaleFactor(float w, float h) const {
    float f = scaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        const Vector2& ref = referenceResolution;
        if (!(ref.x > 0.0f && ref.y > 0.0f) || !(w > 0.0f && h > 0.0f)) return 1.0f;
        const float rx = w / ref.x, ry = h / ref.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                f = Mathf::Min(rx, ry);
                break;
            case ScreenMatchMode::Shrink:
                f = Mathf::Max(rx, ry);
                break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float t = Mathf::Clamp01(matchWidthOrHeight);
                // Blending logarithms treats doubling and halving as equal and opposite: ratios 2
                // and 0.5 at 0.5 give 1, where a plain average would give 1.25.
                f = std::exp2(Mathf::Lerp(std::log2(rx), std::log2(ry), t));
                break;
            }
        }
    }
    // Also guards the constant mode, where a scaleFactor of 0, a negative one or NaN gives 1.
    return f > 0.0f && std::isfinite(f) ? f : 1.0f;
}

// Walks all the way up, so plain objects between two canvases do not hide the outer one.
bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::Get().LayoutAll();
}

}  // namespace engine
