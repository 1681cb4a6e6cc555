/*
 * Recognises mesh formats by name or file extension and turns a mesh into file contents, appended
 * to a string the caller owns; nothing is written to disk here. WriteMesh picks the writer for a
 * format. The OBJ and PLY writers each gather output in a small fixed buffer before appending it,
 * and include normals and uvs only when there is one per vertex. Both pass z through FileZ and
 * swap two corners of each triangle, and these two steps must stay together or the faces turn
 * inside out.
 */
#include "procedural/MeshExport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/math/StdCompat.h"
#include "procedural/ExportEncoding.h"

namespace procedural {
namespace {

// Assembles one line of text in a fixed buffer. Text and Char do not check for space, so FlushTo
// must be called after every line, and a new kind of line must fit in the 160 characters.
class LineBuilder {
public:
    void Text(std::string_view s) {
        std::memcpy(cursor_, s.data(), s.size());
        cursor_ += s.size();
    }
    void Float(float value) {
        *cursor_++ = ' ';
        // Writes the shortest digits that read back as the same float, whatever the locale.
        cursor_ = std::to_chars(cursor_, End(), value).ptr;
    }
    void Index(uint32_t value) { cursor_ = std::to_chars(cursor_, End(), value).ptr; }
    void Char(char c) { *cursor_++ = c; }
    void FlushTo(std::string& out) {
        out.append(buffer_, static_cast<std::size_t>(cursor_ - buffer_));
        // Rewinding the cursor makes the same buffer ready for the next line.
        cursor_ = buffer_;
    }

private:
    char* End() { return buffer_ + sizeof buffer_; }
    // Longest line: "f" and three references of three 10-digit indices (about 100 characters).
    char buffer_[160];
    // Points into this object's own buffer_, so a LineBuilder is used in place and not copied.
    char* cursor_ = buffer_;
};

}  // namespace

// Ignores case, so "GLB" and "glb" are the same. The name comes without a dot, and an unknown name
// gives nullopt.
std::optional<MeshFileFormat> MeshFileFormatNamed(std::string_view name) {
    std::string lower(name);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "obj") return MeshFileFormat::Obj;
    if (lower == "ply") return MeshFileFormat::Ply;
    if (lower == "glb") return MeshFileFormat::Glb;
    if (lower == "gltf") return MeshFileFormat::Gltf;
    if (lower == "stl") return MeshFileFormat::Stl;
    return std::nullopt;
}

// Only the last extension counts, so "part.v2.glb" is a GLB file. A name such as ".obj" has no
// extension for std::filesystem and gives nullopt.
std::optional<MeshFileFormat> MeshFileFormatOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension.size() < 2) return std::nullopt;  // no extension, or a name ending in '.'
    return MeshFileFormatNamed(std::string_view(extension).substr(1));
}

// Writes all positions, then uvs, then normals, then faces. Face references count from 1 through
// the whole file, so they are right only if out holds no vertices from an earlier mesh.
void WriteObj(const engine::Mesh& mesh, std::string& out) {
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size() && !mesh.normals.empty();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size() && !mesh.uv.empty();
    // About 100 characters per vertex (v, vt, vn lines) and 72 per face: one allocation for the whole text.
    out.reserve(out.size() + 32 + mesh.vertices.size() * 100 + mesh.triangles.size() / 3 * 72);

    LineBuilder line;
    out += "o ";
    out += mesh.name.empty() ? std::string("Mesh") : mesh.name;
    out += '\n';
    for (const engine::Vector3& v : mesh.vertices) {
        line.Char('v');
        line.Float(v.x);
        line.Float(v.y);
        line.Float(FileZ(v.z));
        line.Char('\n');
        line.FlushTo(out);
    }
    if (hasUv) {
        for (const engine::Vector2& t : mesh.uv) {
            line.Text("vt");
            line.Float(t.x);
            line.Float(t.y);
            line.Char('\n');
            line.FlushTo(out);
        }
    }
    if (hasNormals) {
        for (const engine::Vector3& n : mesh.normals) {
            line.Text("vn");
            line.Float(n.x);
            line.Float(n.y);
            line.Float(FileZ(n.z));
            line.Char('\n');
            line.FlushTo(out);
        }
    }
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        line.Char('f');
        // a, c, b: the mirror in z reverses the winding, so swapping two corners restores it.
        for (const uint32_t index : {mesh.triangles[i], mesh.triangles[i + 2], mesh.triangles[i + 1]}) {
            // OBJ counts from 1. Vertex, uv and normal share one number because the three lists
            // run in parallel: triangle 0, 1, 2 with both attributes becomes "f 1/1/1 3/3/3
            // 2/2/2".
            const uint32_t reference = index + 1;
            line.Char(' ');
            line.Index(reference);
            // The slashes depend on what is present: 5/5/5 with both, 5/5 with uvs only, 5//5 with
            // normals only, and a plain 5 with neither.
            if (hasUv || hasNormals) {
                line.Char('/');
                if (hasUv) line.Index(reference);
                if (hasNormals) {
                    line.Char('/');
                    line.Index(reference);
                }
            }
        }
        line.Char('\n');
        line.FlushTo(out);
    }
}

// Writes a text header followed by binary records. The header describes the records' layout, so
// its property order (position, normal, uv) and types must match the loops below exactly.
void WritePly(const engine::Mesh& mesh, std::string& out) {
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size() && !mesh.normals.empty();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size() && !mesh.uv.empty();
    // Integer division leaves out an incomplete last triangle, so the header's count equals the
    // number of face records written.
    const std::size_t faces = mesh.triangles.size() / 3;

    out += "ply\nformat binary_little_endian 1.0\n";
    if (!mesh.name.empty()) out += "comment " + mesh.name + "\n";
    out += "element vertex " + std::to_string(mesh.vertices.size()) + "\n";
    out += "property float x\nproperty float y\nproperty float z\n";
    if (hasNormals) out += "property float nx\nproperty float ny\nproperty float nz\n";
    if (hasUv) out += "property float s\nproperty float t\n";
    out += "element face " + std::to_string(faces) + "\n";
    out += "property list uchar uint vertex_indices\nend_header\n";

    // Records go through a small buffer that stays in cache and is appended in blocks, so the output is
    // written once (resizing it first would fill it with zeros only to overwrite them).
    const std::size_t vertexBytes = 4 * (3 + (hasNormals ? 3 : 0) + (hasUv ? 2 : 0));
    // A face takes 13 bytes: one for the corner count and three 4-byte indices.
    out.reserve(out.size() + mesh.vertices.size() * vertexBytes + faces * 13);
    char block[16384];
    char* at = block;
    // Must be called before each record with that record's full size, since the writes that follow
    // do not check for space. A vertex with normals and uvs takes 32 bytes, so 512 of them fill
    // the block before it is appended.
    auto flushIfFull = [&](std::size_t next) {
        if (static_cast<std::size_t>(block + sizeof block - at) >= next) return;
        out.append(block, static_cast<std::size_t>(at - block));
        at = block;
    };
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        flushIfFull(vertexBytes);
        const engine::Vector3& v = mesh.vertices[i];
        at = PutLittleEndian(at, v.x);
        at = PutLittleEndian(at, v.y);
        at = PutLittleEndian(at, FileZ(v.z));
        if (hasNormals) {
            const engine::Vector3& n = mesh.normals[i];
            at = PutLittleEndian(at, n.x);
            at = PutLittleEndian(at, n.y);
            at = PutLittleEndian(at, FileZ(n.z));
        }
        if (hasUv) {
            at = PutLittleEndian(at, mesh.uv[i].x);
            at = PutLittleEndian(at, mesh.uv[i].y);
        }
    }
    for (std::size_t f = 0; f < faces; ++f) {
        flushIfFull(13);
        const uint32_t* t = &mesh.triangles[f * 3];
        *at++ = 3;
        at = PutLittleEndian(at, t[0]);
        at = PutLittleEndian(at, t[2]);  // reversed winding, as in WriteObj
        at = PutLittleEndian(at, t[1]);
    }
    // Appends the records still in the block, which flushIfFull leaves there after the last face.
    out.append(block, static_cast<std::size_t>(at - block));
}

// There is no default case, so a compiler that checks switches over enums can report a format
// added without a writer.
void WriteMesh(const engine::Mesh& mesh, MeshFileFormat format, std::string& out) {
    switch (format) {
        case MeshFileFormat::Obj:
            return WriteObj(mesh, out);
        case MeshFileFormat::Ply:
            return WritePly(mesh, out);
        case MeshFileFormat::Glb:
            return WriteGlb(mesh, out);
        case MeshFileFormat::Gltf:
            return WriteGltf(mesh, out);
        case MeshFileFormat::Stl:
            return WriteStl(mesh, out);
    }
}

}  // namespace procedural
