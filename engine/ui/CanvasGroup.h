#pragma once
// Settings for a whole subtree of the interface: its alpha multiplies into every graphic below (a panel
// fades by tweening it), `interactable` false makes every button, slider and toggle below refuse input, and
// `blocksRaycasts` false lets the pointer pass through the subtree to whatever lies underneath. An alpha of
// 0 on its own does not stop the pointer: a panel that is fading out stays hit-testable until it is
// deactivated or stops blocking. `ignoreParentGroups` makes the group start afresh instead of combining
// with the groups above it. A disabled group has no effect. Animation clips drive the alpha as the float
// property "alpha" (a panel's show and hide animations fade it).

#include "engine/animation/IAnimatable.h"
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour, public IAnimatable {
public:
    void Awake() override;

    float Alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN is taken as 0.
    void SetAlpha(float alpha);

    int AnimatedPropertyIndex(std::string_view name) const override { return name == "alpha" ? 0 : -1; }
    float GetAnimatedProperty(int) const override { return alpha_; }
    void SetAnimatedProperty(int, float value) override { SetAlpha(value); }

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
