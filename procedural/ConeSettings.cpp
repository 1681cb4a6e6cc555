/*
 * Makes a cone by forwarding its settings to CylinderGenerate with a top radius of 0, leaving
 * clamping, range checks and shading to that function.
 */
#include "procedural/ConeSettings.h"

#include "procedural/CylinderSettings.h"

namespace procedural {

engine::Mesh ConeGenerate(const ConeSettings& s) {
    engine::Mesh mesh = CylinderGenerate({.flatShading = s.flatShading,
                                          .height = s.height,
                                          .radiusTop = 0,
                                          .radiusBottom = s.radiusBottom,
                                          .radialSegments = s.radialSegments,
                                          .heightSegments = s.heightSegments,
                                          .openEnded = s.openEnded,
                                          .thetaStart = s.thetaStart,
                                          .thetaLength = s.thetaLength});
    // The mesh arrives named "Cylinder", also when the range check returned it without geometry.
    mesh.name = "Cone";
    return mesh;
}

}  // namespace procedural
