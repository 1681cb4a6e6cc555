/*
 * Keeps a marker on a shared screen canvas in step with an object in the world. Start makes the
 * marker when none was given; LateUpdate projects the head point with the main camera, hands it to
 * Place, and applies the returned placement to the square and its tip. Place works from its
 * arguments alone, so it needs no scene.
 */
#include "game/combat/WaypointIndicator.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace {
const engine::Color kMarkerColor{0.9f, 0.12f, 0.1f, 0.9f};
constexpr int kIndicatorSortOrder = 5;

// The lookup by name is what makes the canvas shared: the first call creates it and later calls
// find it.
engine::Transform* IndicatorCanvas() {
    if (engine::GameObject* existing = engine::GameObject::Find(WaypointIndicator::kCanvasName))
        return &existing->GetTransform();
    return &engine::UiFactory::CreateCanvas(WaypointIndicator::kCanvasName, kIndicatorSortOrder)
                ->GetTransform();
}

void PlaceAt(engine::RectTransform& rect, const engine::Vector2& screen) {
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetAnchoredPosition(screen);
}
}  // namespace

WaypointIndicator::Placement WaypointIndicator::Place(const engine::Vector3& screenPoint,
                                                      const engine::Vector2& screenSize, float margin,
                                                      float lowest, float highest) {
    const engine::Vector2 centre = screenSize * 0.5f;
    engine::Vector2 point{screenPoint.x, screenPoint.y};
    const bool behind = screenPoint.z < 0.0f;
    // A point behind the camera projects mirrored through the centre.
    if (behind) point = screenSize - point;
    Placement out;
    // The band limits are not applied here. On a 1920 by 1080 screen with a margin of 28, a point
    // in front counts as on screen for x from 28 to 1892 and y from 28 to 1052, ends included.
    out.onScreen = !behind && point.x >= margin && point.x <= screenSize.x - margin && point.y >= margin &&
                   point.y <= screenSize.y - margin;
    if (out.onScreen) {
        out.position = point;
        return out;
    }
    engine::Vector2 d = point - centre;
    if (std::fabs(d.x) < 1e-3f && std::fabs(d.y) < 1e-3f) d = {0.0f, -1.0f};  // right behind: bottom edge
    const float halfW = centre.x - margin;
    const float halfH = centre.y - margin;
    // The smaller scale reaches the nearer edge first. On the same screen halfW is 932 and halfH
    // 512; d = (1864, 256) gives 0.5 and 2, so the marker lands at (1892, 668). A near-zero
    // component gives infinity and leaves the choice to the other axis.
    const float sx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : INFINITY;
    const float sy = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : INFINITY;
    out.position = centre + d * std::fmin(sx, sy);
    // Outside the band it moves to the side edge nearer the zombie, so it never sits mid-screen like the
    // marker of a zombie in view.
    const float top = std::fmax(highest, margin), bottom = std::fmin(lowest, screenSize.y - margin);
    // On a screen 1080 high with lowest at 216, a zombie straight below gives y = 28, which is
    // raised to 216, and x goes to the right edge because d.x is not negative.
    if (out.position.y > top || out.position.y < bottom) {
        out.position.y = out.position.y > top ? top : bottom;
        out.position.x = d.x < 0.0f ? margin : screenSize.x - margin;
    }
    out.direction = d.Normalized();
    return out;
}

void WaypointIndicator::MakeMarker() {
    engine::Image* square = engine::UiFactory::CreateImage("Zombie Marker", IndicatorCanvas(), kMarkerColor,
                                                           {kMarkerSize, kMarkerSize});
    square->raycastTarget = false;
    marker = square->GetComponent<engine::RectTransform>();
    engine::Image* tip = engine::UiFactory::CreateImage("Tip", &square->GetTransform(), kMarkerColor,
                                                        {kPointerSize, kPointerSize});
    tip->raycastTarget = false;
    pointer = tip->GetComponent<engine::RectTransform>();
}

void WaypointIndicator::Start() {
    if (!marker) MakeMarker();
    // OnEnable has no effect while there is no marker, so the state is applied again once it
    // exists.
    ShowMarker(IsActiveAndEnabled());
}

void WaypointIndicator::OnEnable() {
    ShowMarker(true);
}

void WaypointIndicator::OnDisable() {
    ShowMarker(false);
}

// The marker hangs under the shared canvas, not under this object, so it has to be removed
// explicitly; the tip, its child, goes with it.
void WaypointIndicator::OnDestroy() {
    if (engine::RectTransform* rect = marker.Get()) engine::Destroy(&rect->GetGameObject());
}

void WaypointIndicator::ShowMarker(bool shown) {
    if (engine::RectTransform* rect = marker.Get(); rect && rect->GetGameObject().ActiveSelf() != shown)
        rect->GetGameObject().SetActive(shown);
}

void WaypointIndicator::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    engine::RectTransform* rect = marker.Get();
    if (!camera || !rect) return;
    const engine::Vector2 screen{static_cast<float>(camera->PixelWidth()),
                                 static_cast<float>(camera->PixelHeight())};
    placement_ = Place(camera->WorldToScreenPoint(GetTransform().Position() + offset), screen, edgeMargin,
                       lowestEdgeShare * screen.y, highestEdgeShare * screen.y);
    PlaceAt(*rect,
            placement_.onScreen ? placement_.position + engine::Vector2{0.0f, kLift} : placement_.position);
    if (engine::RectTransform* tip = pointer.Get()) {
        const bool pointing = !placement_.onScreen;
        if (tip->GetGameObject().ActiveSelf() != pointing) tip->GetGameObject().SetActive(pointing);
        if (pointing) {
            tip->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // 0.5 * (16 + 8) = 12 pixels puts the tip right against the square's side when it
            // points straight along an axis.
            tip->SetAnchoredPosition(placement_.direction * (0.5f * (kMarkerSize + kPointerSize)));
        }
    }
}
