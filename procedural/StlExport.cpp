// Binary STL export for 3D printing: z up, corners that are one point written with the same bits.

#include <cmath>
#include <cstdint>
#include <vector>

#include "procedural/ExportEncoding.h"
#include "procedural/MeshExport.h"
#include "procedural/MeshSurvey.h"

namespace procedural {

void WriteStl(const engine::Mesh& mesh, std::string& out) {
    const std::size_t facets = mesh.triangles.size() / 3;
    // A header starting with "solid" would make readers take the file for the text form of STL.
    std::string header = "binary STL, z up: " + (mesh.name.empty() ? std::string("Mesh") : mesh.name);
    header.resize(80, '\0');
    out += header;
    char count[4];
    PutLittleEndian(count, static_cast<uint32_t>(facets));
    out.append(count, sizeof count);

    const std::vector<uint32_t> point = WeldPositions(mesh);
    // The engine's (x, y, z) is the file's (x, z, y): swapping two axes mirrors, as negating z does for the
    // other formats, so the corners are written a, c, b.
    auto fileCorner = [&](uint32_t index) {
        const engine::Vector3& v = mesh.vertices[point[index]];
        return engine::Vector3(v.x, v.z, v.y);
    };
    out.reserve(out.size() + facets * 50);
    char facet[50] = {};  // the last two bytes, the attribute count, stay 0
    for (std::size_t f = 0; f < facets; ++f) {
        const uint32_t* t = &mesh.triangles[f * 3];
        const engine::Vector3 corners[3] = {fileCorner(t[0]), fileCorner(t[2]), fileCorner(t[1])};
        const double ux = corners[1].x - corners[0].x, uy = corners[1].y - corners[0].y,
                     uz = corners[1].z - corners[0].z;
        const double vx = corners[2].x - corners[0].x, vy = corners[2].y - corners[0].y,
                     vz = corners[2].z - corners[0].z;
        // The file is right-handed: (b - a) x (c - a) by the usual formula points out of the front face.
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length > 0) {
            nx /= length;
            ny /= length;
            nz /= length;
        }
        char* at = facet;
        for (const double n : {nx, ny, nz}) at = PutLittleEndian(at, static_cast<float>(n));
        for (const engine::Vector3& c : corners) {
            at = PutLittleEndian(at, c.x);
            at = PutLittleEndian(at, c.y);
            at = PutLittleEndian(at, c.z);
        }
        out.append(facet, sizeof facet);
    }
}

}  // namespace procedural
