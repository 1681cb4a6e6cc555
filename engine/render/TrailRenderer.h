#pragma once
// A trail behind a moving object (tracers, thrown projectiles). While emitting, the object leaves a point
// every `minVertexDistance` world units; each point fades out `time` seconds of game time after it was
// left. The strip starts at the object (t = 0, startWidth) and ends at the oldest point. Points are kept
// in headless runs too. Enabling the renderer starts a fresh trail, so a pooled projectile never drags a
// streak from where it was last shown.

#include <vector>

#include "engine/render/RibbonRenderer.h"

namespace engine {

struct TrailPoint {
    Vector3 position;
    float time = 0.0f;  // game time when the point was left
};

class TrailRenderer final : public RibbonRenderer {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Awake() override;
    void OnEnable() override;

    // Removes every point.
    void Clear() { points_.clear(); }
    // Points left behind, oldest first (the object's current position is not among them).
    const std::vector<TrailPoint>& Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }

    void CollectPoints(std::vector<Vector3>& out) const override;
    // Drops expired points and leaves a new one if the object moved far enough. Called by the render
    // system once per frame with the game time.
    void Advance(float gameTime);

private:
    std::vector<TrailPoint> points_;
};

}  // namespace engine
