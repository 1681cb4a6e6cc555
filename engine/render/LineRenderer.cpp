/*
 * Keeps an editable list of points and appends them to the caller's buffer, converting local ones
 * to world space.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void LineRenderer::Awake() {
    RenderSystem::Get().AddRibbon(this);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the list.
    count = std::max(count, 0);
    const Vector3 fill = positions_.empty() ? Vector3::zero : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::zero;
    return positions_[index];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) return;
    positions_[index] = position;
}

void LineRenderer::CollectPoints(std::vector<Vector3>& out) const {
    const Transform& t = GetTransform();
    for (const Vector3& p : positions_) out.push_back(useWorldSpace ? p : t.TransformPoint(p));
    // Counts back from the end because out may already hold points: 2 held plus 3 added gives 5 -
    // 3 = 2, the first added.
    if (loop && positions_.size() > 2) out.push_back(out[out.size() - positions_.size()]);
}

}  // namespace engine
