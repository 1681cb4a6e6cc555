// The built-in meshes face outwards with the engine's winding: for every triangle, (b-a)x(c-a) points the
// way of the vertex normals, so back-face culling keeps the outside.

#include <gtest/gtest.h>

#include "engine/render/PrimitiveMeshes.h"

namespace engine {
namespace {

TEST(PrimitiveMeshesTest, EveryTriangleFacesTheWayOfItsNormals) {
    const struct {
        const char* name;
        MeshPtr mesh;
        int vertices;
        Vector3 size;
    } cases[] = {
        {"cube", PrimitiveMeshes::Cube(), 24, {1, 1, 1}},
        {"plane", PrimitiveMeshes::Plane(4.0f, 2), 9, {4, 0, 4}},
        {"sphere", PrimitiveMeshes::Sphere(12, 8), 13 * 9, {1, 1, 1}},
        {"quad", PrimitiveMeshes::Quad(), 4, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_TRUE(m.IsValid());
        EXPECT_EQ(m.VertexCount(), c.vertices);
        EXPECT_NEAR(m.GetBounds().Size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(m.GetBounds().Size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(m.GetBounds().Size().z, c.size.z, 1e-4f);
        for (size_t i = 0; i < m.triangles.size(); i += 3) {
            const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                          cc = m.vertices[m.triangles[i + 2]];
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            if (face.SqrMagnitude() < 1e-12f) continue;  // the sphere's poles
            const Vector3 normal =
                m.normals[m.triangles[i]] + m.normals[m.triangles[i + 1]] + m.normals[m.triangles[i + 2]];
            EXPECT_GT(Vector3::Dot(face, normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

}  // namespace
}  // namespace engine
