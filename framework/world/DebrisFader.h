#pragma once
// Fades broken pieces out and removes them: when created it gives every mesh renderer below it (inactive
// ones too) one copy of m_FadeMaterial, then, once fading starts, lowers that copy's alpha along
// m_FadeCurve over m_FadeDuration seconds and destroys the object. The copy belongs to the object and its
// renderers and is freed with them.
//
// Without mesh renderers there is nothing to fade: the object is removed on the first frame after
// fading starts.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Vardex {

class DebrisFader : public engine::Behaviour {
public:
    bool m_StartAutomatically = true;
    float m_FadeDuration = 10.0f;  // seconds, 0.01 to 30
    engine::MaterialPtr m_FadeMaterial;
    engine::AnimationCurve m_FadeCurve = engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);

    void StartFading();

    bool StartedFading() const noexcept { return m_StartedFading; }
    // The faded copy (null until created, or when there is nothing to fade).
    const engine::MaterialPtr& SharedMaterial() const noexcept { return m_SharedMaterial; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_DestroyTime = 0.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
    engine::MaterialPtr m_SharedMaterial;
    bool m_StartedFading = false;
};

}  // namespace Vardex
