/*
 * Places four images symmetrically around the centre and switches or tints them together. Pieces
 * that are not assigned are skipped, so a crosshair with fewer pieces works too.
 */
#include "framework/ui/DynamicCrosshair.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Vardex::UserInterface {

namespace {
void Place(engine::Image* image, const engine::Vector2& position) {
    if (!image) return;
    if (engine::RectTransform* rect = engine::RectTransform::Of(image->GetGameObject()))
        rect->SetAnchoredPosition(position);
}
}  // namespace

void DynamicCrosshair::SetActive(bool active) {
    for (engine::Image* image : {m_Up.Get(), m_Down.Get(), m_Right.Get(), m_Left.Get()})
        if (image) image->GetGameObject().SetActive(active);
}

void DynamicCrosshair::SetDistance(float distance) {
    Place(m_Left.Get(), {-distance, 0.0f});
    Place(m_Right.Get(), {distance, 0.0f});
    Place(m_Down.Get(), {0.0f, -distance});
    Place(m_Up.Get(), {0.0f, distance});
    // Stored even if pieces are missing, because CrosshairManager reads it back as the starting
    // point of its next step.
    m_Distance = distance;
}

void DynamicCrosshair::SetColor(const engine::Color& color) {
    for (engine::Image* image : {m_Left.Get(), m_Right.Get(), m_Down.Get(), m_Up.Get()})
        if (image) image->color = color;
}

}  // namespace Vardex::UserInterface
