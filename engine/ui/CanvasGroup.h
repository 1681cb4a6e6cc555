#pragma once
// Settings for a whole subtree of the interface: its alpha multiplies into every graphic below (a panel
// fades by tweening it), `interactable` false makes every button, slider and toggle below refuse input, and
// `blocksRaycasts` false lets the pointer pass through the subtree to whatever lies underneath. An alpha of
// 0 on its own does not stop the pointer: a panel that is fading out stays hit-testable until it is
// deactivated or stops blocking. `ignoreParentGroups` makes the group start afresh instead of combining
// with the groups above it. A disabled group has no effect.

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    void Awake() override;

    float Alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetAlpha(float alpha);

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
