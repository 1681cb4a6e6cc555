#pragma once
// The marker each zombie carries on the screen: a small red square over its head while the head is in
// view, and, while the zombie is off screen (or behind the player), the same square held at the screen
// edge in the zombie's direction with a tip pointing out toward it. The zombie switches it off when it
// dies; disabling hides the marker and destroying the zombie removes it. The markers share one overlay
// canvas, made by the first indicator that needs it.

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

class WaypointIndicator : public engine::Behaviour {
public:
    // Where the marker sits above the zombie's origin, in metres.
    engine::Vector3 offset{0.0f, 2.1f, 0.0f};
    // How far from the screen edge an off-screen marker stays, in pixels.
    float edgeMargin = 28.0f;
    // The band an off-screen marker keeps to, as shares of the screen height from the bottom: the level
    // keeps the rows of its buttons at the bottom and the top clear of markers.
    float lowestEdgeShare = 0.0f;
    float highestEdgeShare = 1.0f;
    // The marker and its tip; made at the first frame when not given.
    engine::Ref<engine::RectTransform> marker;
    engine::Ref<engine::RectTransform> pointer;

    static constexpr const char* kCanvasName = "Zombie Indicators";
    static constexpr float kMarkerSize = 16.0f;
    static constexpr float kPointerSize = 8.0f;
    static constexpr float kLift = 12.0f;  // pixels above the head point

    struct Placement {
        engine::Vector2 position;   // screen pixels, origin bottom-left
        engine::Vector2 direction;  // unit, from the screen centre toward the zombie (off screen only)
        bool onScreen = false;
    };
    // Where the marker goes for a point in screen space (z: depth in front of the camera, negative behind);
    // an off-screen marker stays between `lowest` and `highest` pixels from the bottom (one that would
    // leave that band goes to the side edge nearer the zombie).
    static Placement Place(const engine::Vector3& screenPoint, const engine::Vector2& screenSize,
                           float margin, float lowest = 0.0f, float highest = INFINITY);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    bool IsOnScreen() const { return placement_.onScreen; }
    const Placement& LastPlacement() const { return placement_; }

private:
    void MakeMarker();
    void ShowMarker(bool shown);
    Placement placement_;
};
