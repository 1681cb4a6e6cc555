#pragma once
// Where the main light's shadow map looks: one cascade fitted over the camera's view out to the shadow
// distance. The slice of the view is wrapped in its bounding sphere, so the map keeps its size while the
// camera turns, and the map's origin is snapped to whole texels, so shadow edges stand still while the
// camera moves. Casters up to `reach` metres further towards the light (a tall wall behind the camera)
// still land in the map. CPU only; the graphics device renders and reads the map.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

struct ShadowCascade {
    Matrix4x4 viewProjection;  // world to the light's clip space (x, y, depth in -1..1)
    float texelWorld = 0.0f;   // metres per shadow-map texel
    float distance = 0.0f;     // how far from the eye the cascade reaches
    float depthRange = 0.0f;   // metres from the map's near to its far plane

    static ShadowCascade Fit(const Camera& camera, const Vector3& lightDirection, float distance,
                             int resolution, float reach = 60.0f);
};

}  // namespace engine
