/*
 * Fades by game time: Awake prepares one shared material, StartFading sets a deadline, and Update
 * turns the time left into alpha until the deadline passes.
 */
#include "framework/world/DebrisFader.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

namespace Vardex {

void DebrisFader::Awake() {
    m_Renderers.clear();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
        m_Renderers.emplace_back(renderer);
    if (m_Renderers.empty() || !m_FadeMaterial) return;
    // A copy, so that lowering alpha leaves other users of m_FadeMaterial untouched.
    m_SharedMaterial = std::make_shared<engine::Material>(*m_FadeMaterial);
    m_SharedMaterial->name = m_FadeMaterial->name + " - Clone";
    for (const auto& renderer : m_Renderers) renderer->SetSharedMaterial(m_SharedMaterial);
}

void DebrisFader::Start() {
    if (m_StartAutomatically) StartFading();
}

void DebrisFader::StartFading() {
    m_StartedFading = true;
    m_DestroyTime = engine::Time::GameTime() + m_FadeDuration;
}

void DebrisFader::Update() {
    if (!m_StartedFading) return;
    const float now = engine::Time::GameTime();
    if (m_Renderers.empty() || now >= m_DestroyTime) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // With a duration of 10 seconds and 2.5 left, the curve is read at 1 - 0.25 = 0.75. A zero
    // duration never divides here, as the deadline has then already passed.
    if (m_SharedMaterial)
        m_SharedMaterial->color.a = m_FadeCurve.Evaluate(1.0f - (m_DestroyTime - now) / m_FadeDuration);
}

}  // namespace Vardex
