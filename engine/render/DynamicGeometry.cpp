/*
 * Turns particles and ribbons into one vertex list, with indices grouped by material, for a single
 * camera. Begin must come first, since it empties the lists and sets the axes that the quads and
 * strips are turned by; the Add calls then fill the vertices and the material buckets. Finish
 * writes the buckets out to the index and batch lists, which don't hold this camera's geometry
 * until then.
 */
#include "engine/render/DynamicGeometry.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RibbonRenderer.h"
#include "engine/render/UiBatch.h"

namespace engine {

void DynamicGeometry::Begin(const Vector3& eye, const Vector3& right, const Vector3& up) {
    eye_ = eye;
    right_ = right;
    up_ = up;
    vertices_.clear();
    buckets_.Begin();
    particles_ = 0;
}

void DynamicGeometry::AddParticles(const ParticleSystem& system) {
    const auto& particles = system.Particles();
    if (particles.empty()) return;
    std::vector<uint32_t>& out = buckets_.IndicesFor(&system.DrawMaterial());
    const Vector3 toEye = Vector3::Cross(right_, up_);  // the normal of every quad
    for (const Particle& p : particles) {
        const float half = system.CurrentSize(p) * 0.5f;
        if (half <= 0.0f) continue;
        const Vector3 c = system.WorldPosition(p);
        const float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        // The camera's axes turned by the particle's angle and scaled to half its size: at 90
        // degrees r points along up and u along minus right, a counter-clockwise turn on screen.
        const Vector3 r = (right_ * cs + up_ * sn) * half, u = (up_ * cs - right_ * sn) * half;
        const uint32_t color = UiBatch::PackColor(system.CurrentColor(p));
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back({c - r - u, toEye, {0, 0}, color});
        vertices_.push_back({c + r - u, toEye, {1, 0}, color});
        vertices_.push_back({c + r + u, toEye, {1, 1}, color});
        vertices_.push_back({c - r + u, toEye, {0, 1}, color});
        // Indices count from the start of the shared vertex list, so systems with the same
        // material can share a bucket.
        out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++particles_;
    }
}

void DynamicGeometry::AddRibbon(const RibbonRenderer& ribbon) {
    points_.clear();
    ribbon.CollectPoints(points_);
    if (points_.size() < 2) return;
    float total = 0.0f;
    // The whole length is needed before the first vertex, because width and colour are looked up
    // by the fraction of it covered so far.
    for (size_t i = 1; i < points_.size(); ++i) total += Vector3::Distance(points_[i - 1], points_[i]);
    if (total <= 0.0f) return;

    std::vector<uint32_t>& out = buckets_.IndicesFor(&ribbon.DrawMaterial());
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    float along = 0.0f;
    Vector3 lastSide = right_;
    for (size_t i = 0; i < points_.size(); ++i) {
        const Vector3& p = points_[i];
        if (i > 0) along += Vector3::Distance(points_[i - 1], p);
        const float t = along / total;
        // The strip turns about its own direction to face the eye.
        const Vector3 dir = points_[std::min(i + 1, points_.size() - 1)] - points_[i > 0 ? i - 1 : 0];
        Vector3 side = Vector3::Cross(dir, eye_ - p);
        // The cross product vanishes where the strip runs straight at the eye or its neighbouring
        // points coincide; the previous side then carries on, or the camera's right at the first
        // point.
        side = side.SqrMagnitude() > 1e-12f ? side.Normalized() : lastSide;
        lastSide = side;
        const Vector3 offset = side * (ribbon.WidthAt(t) * 0.5f);
        const uint32_t color = UiBatch::PackColor(ribbon.colorGradient.Evaluate(t));
        const Vector3 normal = (eye_ - p).Normalized();
        vertices_.push_back({p - offset, normal, {t, 0}, color});
        vertices_.push_back({p + offset, normal, {t, 1}, color});
        if (i > 0) {
            // Each point adds two vertices, so with base 10 the segment ending at point 1 has a =
            // 10 and joins 10, 12, 11 and 11, 12, 13.
            const uint32_t a = base + static_cast<uint32_t>(2 * (i - 1));
            out.insert(out.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
}

void DynamicGeometry::Finish() {
    buckets_.Finish(indices_, batches_);
}

}  // namespace engine
