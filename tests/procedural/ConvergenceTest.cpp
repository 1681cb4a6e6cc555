// As segment counts grow, the volume and surface area of the curved solids approach the analytic values of
// the true shapes; the allowed relative error shrinks with the square of the segment count (the error
// of an inscribed polygon) and must fall at least threefold each time the count doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "MeshChecks.h"
#include "procedural/ConeSettings.h"
#include "procedural/CylinderSettings.h"
#include "procedural/SphereSettings.h"
#include "procedural/TorusSettings.h"

namespace {

constexpr double pi = std::numbers::pi;

struct Solid {
    const char* name;
    std::function<engine::Mesh(int n)> build;
    double volume, area;
    // Relative error allowed at n segments: k / n^2, a little above the leading term of the inscribed
    // polygon's error ((2 pi)^2 / 6 = 6.58 for a circle of n sides; 5 pi^2 / 3 for the sphere's two sweeps).
    double k;
};

TEST(CurvedSolids, VolumeAndAreaConvergeToTheAnalyticValues) {
    const double R = 1, r = 0.25, h = 2;
    const Solid solids[] = {
        {"sphere",
         [](int n) {
             return procedural::SphereGenerate({.radius = 1, .widthSegments = n, .heightSegments = n / 2});
         },
         4.0 / 3 * pi, 4 * pi, 20},
        {"cylinder",
         [](int n) {
             return procedural::CylinderGenerate(
                 {.height = 2, .radiusTop = 1, .radiusBottom = 1, .radialSegments = n});
         },
         pi * h, 2 * pi * h + 2 * pi, 8},
        {"cone",
         [](int n) {
             return procedural::ConeGenerate({.height = 2, .radiusBottom = 1, .radialSegments = n});
         },
         pi * h / 3, pi * (1 + std::sqrt(1 + h * h)), 8},
        {"torus",
         [](int n) {
             return procedural::TorusGenerate(
                 {.radius = 1, .tubeRadius = 0.25f, .radialSegments = n, .tubularSegments = 2 * n});
         },
         2 * pi * pi * R * r * r, 4 * pi * pi * R * r, 10},
    };
    for (const Solid& solid : solids) {
        double lastVolumeError = 1, lastAreaError = 1;
        for (int n : {8, 16, 32, 64, 128}) {
            SCOPED_TRACE(testing::Message() << solid.name << " at " << n << " segments");
            const engine::Mesh mesh = solid.build(n);
            const double volumeError = std::abs(meshcheck::SignedVolume(mesh) / solid.volume - 1);
            const double areaError = std::abs(meshcheck::Area(mesh) / solid.area - 1);
            const double tolerance = solid.k / (n * n);
            EXPECT_LE(volumeError, tolerance);
            EXPECT_LE(areaError, tolerance);
            EXPECT_LT(volumeError, lastVolumeError / 3);
            EXPECT_LT(areaError, lastAreaError / 3);
            lastVolumeError = volumeError;
            lastAreaError = areaError;
        }
    }
}

}  // namespace
