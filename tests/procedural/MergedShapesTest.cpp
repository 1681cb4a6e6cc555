// Chair, table and stairs: merged boxes. Each 24-vertex part must be closed and outward on its own (the
// parts touch face to face, so a whole-mesh weld would pair edges across parts); counts, bounds, volume
// and area follow from the part sizes.

#include <gtest/gtest.h>

#include <cmath>

#include "MeshChecks.h"
#include "procedural/ChairSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/TableSettings.h"

namespace {

using engine::Vector3;

// The box of one 24-vertex part.
engine::Bounds PartBounds(const engine::Mesh& mesh, int part) {
    // The box starts at the part's own first vertex with no size; starting from the origin would
    // stretch the box of a part that lies away from it. Part 2, for example, covers vertices 48 to
    // 71.
    engine::Bounds b(mesh.vertices[part * 24], Vector3::zero);
    for (int i = part * 24; i < part * 24 + 24; ++i) b.Encapsulate(mesh.vertices[i]);
    return b;
}

// Expected figures for one merged mesh. Volume and area are sums over the separate boxes, so faces
// where two parts touch count in full on both sides.
struct MergedCase {
    const char* name;
    engine::Mesh mesh;
    int parts;
    Vector3 min, max;
    double volume, area;
};

TEST(MergedShapes, EveryPartIsAClosedOutwardBoxAndTheTotalsMatch) {
    const float run = 1.0f / 3;
    // The default stairs show the sums: three blocks of 0.5 x 0.25 x 1 and one of 0.25 x 0.25 x 1
    // have volume 3 * 0.125 + 0.0625 = 0.4375 and area 3 * 1.75 + 1.125 = 6.375.
    const MergedCase cases[] = {
        {"chair",
         procedural::ChairGenerate({}),
         6,
         {-0.225f, 0, -0.225f},
         {0.225f, 1.025f, 0.225f},
         0.03775,
         1.525},
        {"flat chair",
         procedural::ChairGenerate({.flatShading = true}),
         6,
         {-0.225f, 0, -0.225f},
         {0.225f, 1.025f, 0.225f},
         0.03775,
         1.525},
        {"table",
         procedural::TableGenerate({}),
         5,
         {-0.775f, 0, -0.5f},
         {0.775f, 0.725f, 0.5f},
         0.130875,
         4.3075},
        {"stairs", procedural::StairsGenerate({}), 4, {0, 0, -0.5f}, {1, 1, 0.5f}, 0.4375, 6.375},
        // 3 steps of run 1/3: blocks 2/3, 2/3, 1/3 long, 1/3 high, 1 deep.
        {"stairs 1 / 0.3",
         procedural::StairsGenerate({.stepWidth = 0.3f}),
         3,
         {0, 0, -0.5f},
         {1, 1, 0.5f},
         5 * run * run,
         2 * (2 * (2 * run * run + 2 * run + run) + (run * run + run + run))},
    };
    for (const MergedCase& c : cases) {
        SCOPED_TRACE(c.name);
        meshcheck::ExpectWellFormed(c.mesh);
        EXPECT_EQ(c.mesh.VertexCount(), 24 * c.parts);
        EXPECT_EQ(c.mesh.TriangleCount(), 12 * c.parts);
        for (int part = 0; part < c.parts; ++part) {
            // Welding is limited to this part's 24 vertices. A box has four per face, which must
            // fall together into its 8 corners.
            const meshcheck::EdgeReport edges = meshcheck::CheckEdges(c.mesh, 24 * part, 24);
            EXPECT_TRUE(edges.Closed()) << "part " << part;
            EXPECT_EQ(edges.weldedVertices, 8) << "part " << part;
        }
        EXPECT_EQ(meshcheck::InwardFacesPerPart(c.mesh, 24), 0);
        meshcheck::ExpectNear(c.mesh.GetBounds().Min(), c.min);
        meshcheck::ExpectNear(c.mesh.GetBounds().Max(), c.max);
        EXPECT_NEAR(meshcheck::SignedVolume(c.mesh), c.volume, 1e-4 * c.volume);
        EXPECT_NEAR(meshcheck::Area(c.mesh), c.area, 1e-4 * c.area);
    }
}

TEST(MergedShapes, ChairPartsSitWhereTheSeatBackAndLegsBelong) {
    const engine::Mesh chair = procedural::ChairGenerate({});
    // The tests rely on the order in which the chair is merged: seat first, then back, then the
    // four legs from part 2 on.
    const engine::Bounds seat = PartBounds(chair, 0), back = PartBounds(chair, 1);
    EXPECT_NEAR(seat.Max().y, 0.475f, 1e-6f);
    meshcheck::ExpectNear(back.Min(), {-0.225f, 0.475f, -0.225f});
    meshcheck::ExpectNear(back.Max(), {-0.15f, 1.025f, 0.225f});
    // The order matters as well: the legs at positive x come first, and within each pair positive
    // z comes before negative.
    const Vector3 legCentres[] = {
        {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, -0.2f}, {-0.2f, 0.2f, 0.2f}, {-0.2f, 0.2f, -0.2f}};
    for (int leg = 0; leg < 4; ++leg)
        meshcheck::ExpectNear(PartBounds(chair, 2 + leg).center, legCentres[leg]);
}

TEST(MergedShapes, StairsCountWholeStepsInFloatAndEndFlushAtTheTop) {
    struct StairsCase {
        procedural::StairsSettings settings;
        int steps;
    };
    // Only whole steps count, so a step wider than the stairs gives none, and a zero or negative
    // step width must also give none.
    const StairsCase cases[] = {
        {{}, 4},
        {{.stepWidth = 0.3f}, 3},
        // 0.9f / 0.3f is 2.9999998 in 32-bit floats: two steps (three in double).
        {{.width = 0.9f, .stepWidth = 0.3f}, 2},
        {{.width = 0.3f, .stepWidth = 0.5f}, 0},
        {{.stepWidth = 0}, 0},
        {{.stepWidth = -0.25f}, 0},
        {{.width = 25, .height = 25, .depth = 2, .stepWidth = 0.5f}, 50},
    };
    for (const StairsCase& c : cases) {
        const procedural::StairsSettings& s = c.settings;
        SCOPED_TRACE(testing::Message() << "width " << s.width << " step " << s.stepWidth);
        EXPECT_EQ(procedural::StairStepCount(s), c.steps);
        const engine::Mesh stairs = procedural::StairsGenerate(s);
        EXPECT_EQ(stairs.VertexCount(), 24 * c.steps);
        EXPECT_EQ(stairs.TriangleCount(), 12 * c.steps);
        // An empty mesh has been checked by now, and going on would divide by zero steps.
        if (c.steps == 0) continue;
        // The run comes from the step count, not from stepWidth: width 1 with step 0.3 gives three
        // steps of 1/3, which is how the last one ends flush.
        const double run = s.width / c.steps, rise = s.height / c.steps;
        // Each block but the last is two runs long, which adds up to 2n - 1 runs. Four default
        // steps give 7 * 0.25 * 0.25 * 1 = 0.4375.
        EXPECT_NEAR(meshcheck::SignedVolume(stairs), (2 * c.steps - 1) * run * rise * s.depth,
                    1e-4 * s.width * s.height * s.depth);
        for (int i = 0; i < c.steps; ++i) {
            const engine::Bounds step = PartBounds(stairs, i);
            // The extra run carries a block on beneath the next one; the last block has nothing
            // above it and stays one run long.
            const double length = i == c.steps - 1 ? run : 2 * run;
            EXPECT_NEAR(step.Size().x, length, 1e-5 * s.width) << "step " << i;
            EXPECT_NEAR(step.Min().x, run * i, 1e-5 * s.width) << "step " << i;
            EXPECT_NEAR(step.Max().y, rise * (i + 1), 1e-5 * s.height) << "step " << i;
        }
        // The last block must reach the full width and height even where the width is not a
        // multiple of stepWidth.
        const engine::Bounds top = PartBounds(stairs, c.steps - 1);
        EXPECT_NEAR(top.Max().x, s.width, 1e-5 * s.width);
        EXPECT_NEAR(top.Max().y, s.height, 1e-5 * s.height);
    }
}

}  // namespace
