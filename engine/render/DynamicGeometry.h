#pragma once
// The geometry that is rebuilt for every camera and frame: particles as camera-facing quads and trails and
// lines as camera-facing strips, in world space, grouped by material like the scene's meshes. CPU only;
// the graphics device uploads the lists.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/MaterialBuckets.h"

namespace engine {

class ParticleSystem;
class RibbonRenderer;

class DynamicGeometry {
public:
    // Starts a camera's geometry; right and up are the camera's axes, eye its position.
    void Begin(const Vector3& eye, const Vector3& right, const Vector3& up);
    void AddParticles(const ParticleSystem& system);
    void AddRibbon(const RibbonRenderer& ribbon);
    void Finish();

    const std::vector<BatchVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    int ParticleCount() const { return particles_; }

private:
    std::vector<BatchVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Vector3> points_;  // scratch for ribbons
    MaterialBuckets buckets_;
    Vector3 eye_, right_ = Vector3::right, up_ = Vector3::up;
    int particles_ = 0;
};

}  // namespace engine
