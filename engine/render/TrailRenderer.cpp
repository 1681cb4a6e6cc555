/*
 * Records where a moving object has been and turns that into the points of a ribbon. Advance ages
 * and extends the list, and CollectPoints reads it back from newest to oldest.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// A copy leaves its own trail from where it appears.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : RibbonRenderer(other),
      time(other.time),
      minVertexDistance(other.minVertexDistance),
      emitting(other.emitting) {}

void TrailRenderer::Awake() {
    RenderSystem::Get().AddRibbon(this);
}

void TrailRenderer::OnEnable() {
    points_.clear();
}

void TrailRenderer::Advance(float gameTime) {
    // Points are appended in time order, so the first one still young enough ends the expired run.
    // This happens before the emitting test, so a stopped trail still fades away.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [&](const TrailPoint& p) { return gameTime - p.time < time; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    const Vector3 here = GetTransform().Position();
    const float minSqr = minVertexDistance * minVertexDistance;
    // Comparing squared lengths avoids a square root.
    if (points_.empty() || (points_.back().position - here).SqrMagnitude() >= minSqr) {
        if (points_.capacity() == points_.size()) points_.reserve(std::max<size_t>(64, points_.size() * 2));
        points_.push_back({here, gameTime});
    }
}

void TrailRenderer::CollectPoints(std::vector<Vector3>& out) const {
    if (points_.empty()) return;
    const Vector3 head = GetTransform().Position();
    // The object's own position closes the gap to the last point, unless they practically coincide
    // and would give a zero-length segment.
    if (emitting && (points_.back().position - head).SqrMagnitude() > 1e-12f) out.push_back(head);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(it->position);
}

}  // namespace engine
