#pragma once
// A strip through a list of positions set from code (aim lines, debug lines), in world space or in the
// object's local space. With `loop`, the last position joins the first.

#include <vector>

#include "engine/render/RibbonRenderer.h"

namespace engine {

class LineRenderer final : public RibbonRenderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    bool useWorldSpace = true;
    bool loop = false;

    void Awake() override;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last position (or zeros) or drops the tail.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // Out-of-range indices are ignored.
    void SetPosition(int index, const Vector3& position);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& Positions() const { return positions_; }

    void CollectPoints(std::vector<Vector3>& out) const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
