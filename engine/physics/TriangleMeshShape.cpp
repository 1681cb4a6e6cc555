/*
 * Hands Bullet a triangle mesh without copying its elements: Fill moves the arrays into the store
 * and describes them by raw pointer and stride, and Triangle reads corners back from the same
 * arrays by triangle number.
 */
#include "engine/physics/TriangleMeshShape.h"

namespace engine::detail {

TriangleStore& TriangleMeshShape::Fill(TriangleStore& store, std::vector<btVector3>&& vertices,
                                       std::vector<int>&& indices) {
    store.vertices = std::move(vertices);
    store.indices = std::move(indices);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(store.indices.size() / 3);
    // The pointers are taken only after the moves, and the shape keeps reading through them, so
    // neither vector may be resized afterwards.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(store.indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = static_cast<int>(store.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(store.vertices.data());
    // A btVector3 holds four floats, so the stride steps over the unused fourth.
    part.m_vertexStride = static_cast<int>(sizeof(btVector3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    store.array.addIndexedMesh(part, PHY_INTEGER);
    return store;
}

// The store is a base listed before the Bullet shape, so it is filled before the shape reads it.
TriangleMeshShape::TriangleMeshShape(std::vector<btVector3> vertices, std::vector<int> indices)
    : TriangleStore(),
      btBvhTriangleMeshShape(&Fill(*this, std::move(vertices), std::move(indices)).array, true) {}

bool TriangleMeshShape::Triangle(int index, btVector3 (&corners)[3]) const {
    // On false, corners is left untouched.
    if (index < 0 || index >= TriangleCount()) return false;
    for (int k = 0; k < 3; ++k)
        corners[k] = vertices[static_cast<size_t>(indices[static_cast<size_t>(3 * index + k)])];
    return true;
}

}  // namespace engine::detail
