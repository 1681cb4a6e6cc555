#pragma once
// Internal: a Bullet triangle-mesh shape that owns its vertex and index arrays, so the shape and the data
// it points into live and die together.

#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

struct TriangleStore {
    std::vector<btVector3> vertices;  // in the collider's local space, scaled
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

ATTRIBUTE_ALIGNED16(class) TriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();
    // Takes the arrays; three indices per triangle, each within the vertex array.
    TriangleMeshShape(std::vector<btVector3> vertices, std::vector<int> indices);

    int TriangleCount() const {
        return static_cast<int>(indices.size() / 3);
    }
    // The triangle's corners in the collider's local space; false for an index out of range.
    bool Triangle(int index, btVector3(&corners)[3]) const;

private:
    static TriangleStore& Fill(TriangleStore & store, std::vector<btVector3> && vertices,
                               std::vector<int> && indices);
};

}  // namespace engine::detail
