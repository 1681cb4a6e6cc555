// glTF 2.0 export: one buffer holding positions, normals, uvs and indices, one accessor and one buffer
// view for each, and the JSON that ties them to a mesh, a node and a scene.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/math/StdCompat.h"
#include "procedural/ExportEncoding.h"
#include "procedural/MeshExport.h"

namespace procedural {
namespace {

// Values from the glTF 2.0 definition.
constexpr uint32_t kFloat = 5126, kUnsignedInt = 5125;
constexpr uint32_t kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr uint32_t kTriangles = 4;
constexpr uint32_t kGlbMagic = 0x46546C67, kGlbVersion = 2, kJsonChunk = 0x4E4F534A, kBinChunk = 0x004E4942;

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xf];
            out += kHex[c & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

// std::to_chars ignores the locale, so the decimal separator is a point, as JSON requires. 40
// characters are enough for a 64-bit integer or the shortest form of a double.
void AppendNumber(std::string& out, auto value) {
    char text[40];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The mesh as glTF: the buffer's bytes and the JSON, with the buffer entry left open so the caller can
// add a uri ("buffers":[{"byteLength":N ... ).
struct GltfParts {
    std::string json;
    std::string buffer;
};

// Fills the buffer first, then writes JSON from the same sizes and presence flags, so the two
// agree. With triangles, the JSON ends inside the open buffer entry and the caller must add "}]"
// and the root's "}"; without them only the root's brace is open. Both writers test
// mesh.triangles.empty() to tell these cases apart.
GltfParts BuildGltf(const engine::Mesh& mesh) {
    // Normals and uvs are exported only when there is one per vertex, since the attributes of a
    // glTF primitive must all have the same count.
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size() && !mesh.normals.empty();
    const bool hasUv = mesh.uv.size() == mesh.vertices.size() && !mesh.uv.empty();
    // Both branches produce a temporary string, and binding it to the reference keeps it alive
    // until the function returns.
    const std::string& name = mesh.name.empty() ? std::string("Mesh") : mesh.name;
    GltfParts parts;
    std::string& json = parts.json;
    json += R"({"asset":{"version":"2.0","generator":"primgen"},"scene":0,"scenes":[{"nodes":[0]}],)";
    json += R"("nodes":[{"name":)";
    AppendJsonString(json, name);
    // glTF does not allow an accessor with a count of zero, so a mesh without triangles becomes a
    // single named node with no mesh, and the buffer stays empty.
    if (mesh.triangles.empty()) {
        json += "}]";
        return parts;
    }
    json += R"(,"mesh":0}],"meshes":[{"name":)";
    AppendJsonString(json, name);

    // Every element is 4-byte aligned (all components are 32-bit), so views follow each other directly.
    const std::size_t vertexCount = mesh.vertices.size();
    // Section sizes in the order the loops below write them; a zero marks an absent attribute.
    // With 24 vertices, normals, uvs and 36 indices they are 288, 288, 192 and 144 bytes, 912 in
    // total.
    const std::size_t sizes[] = {vertexCount * 12, hasNormals ? vertexCount * 12 : 0,
                                 hasUv ? vertexCount * 8 : 0, mesh.triangles.size() * 4};
    std::size_t total = 0;
    for (const std::size_t s : sizes) total += s;
    parts.buffer.resize(total);
    char* at = parts.buffer.data();

    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    for (const engine::Vector3& v : mesh.vertices) {
        // The bounds are taken from the converted coordinates, not from v, because they must
        // describe the data as stored in the buffer.
        const float p[3] = {v.x, v.y, FileZ(v.z)};
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
            at = PutLittleEndian(at, p[i]);
        }
    }
    if (hasNormals)
        for (const engine::Vector3& n : mesh.normals) {
            at = PutLittleEndian(at, n.x);
            at = PutLittleEndian(at, n.y);
            at = PutLittleEndian(at, FileZ(n.z));
        }
    if (hasUv)
        for (const engine::Vector2& t : mesh.uv) {
            at = PutLittleEndian(at, t.x);
            // glTF puts the texture origin at the top left, so v is flipped: 0.25 is stored as
            // 0.75. WriteObj and WritePly write it unflipped.
            at = PutLittleEndian(at, 1.0f - t.y);
        }
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        // a, c, b: the mirror in z reverses the winding, so swapping two corners restores it.
        at = PutLittleEndian(at, mesh.triangles[i]);
        at = PutLittleEndian(at, mesh.triangles[i + 2]);
        at = PutLittleEndian(at, mesh.triangles[i + 1]);
    }

    // Accessors and views in buffer order; absent attributes have no entry.
    struct Attribute {
        const char* semantic;  // nullptr for the indices
        const char* type;
        uint32_t componentType;
        std::size_t count;
    };
    // An entry's position in this list is both its accessor number and its buffer view number, so
    // the order must follow sizes. Without normals, positions are 0, uvs 1 and indices 2.
    std::vector<Attribute> attributes{{"POSITION", "VEC3", kFloat, vertexCount}};
    if (hasNormals) attributes.push_back({"NORMAL", "VEC3", kFloat, vertexCount});
    if (hasUv) attributes.push_back({"TEXCOORD_0", "VEC2", kFloat, vertexCount});
    attributes.push_back({nullptr, "SCALAR", kUnsignedInt, mesh.triangles.size()});

    json += R"(,"primitives":[{"attributes":{)";
    // Stops before the last entry, the indices, whose semantic is null and which are named
    // separately below.
    for (std::size_t i = 0; i + 1 < attributes.size(); ++i) {
        if (i > 0) json += ',';
        json += '"';
        json += attributes[i].semantic;
        json += "\":";
        AppendNumber(json, i);
    }
    json += R"(},"indices":)";
    AppendNumber(json, attributes.size() - 1);
    json += R"(,"mode":)";
    AppendNumber(json, kTriangles);
    json += R"(}]}],"accessors":[)";
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const Attribute& a = attributes[i];
        if (i > 0) json += ',';
        json += R"({"bufferView":)";
        AppendNumber(json, i);
        json += R"(,"componentType":)";
        AppendNumber(json, a.componentType);
        json += R"(,"count":)";
        AppendNumber(json, a.count);
        json += R"(,"type":")";
        json += a.type;
        json += '"';
        if (i == 0) {  // min and max as the exact value of each float, so they match the data bit for bit
            // The arrays decay to pointers inside the pairs, which gives both pairs the same type
            // so that one loop can write both bounds.
            for (const auto& [key, bound] : {std::pair{R"(,"min":[)", low}, std::pair{R"(,"max":[)", high}}) {
                json += key;
                for (int k = 0; k < 3; ++k) {
                    if (k > 0) json += ',';
                    // Widening to double prints enough digits: 0.1f comes out as
                    // 0.10000000149011612, where the float's own shortest form would be just 0.1.
                    AppendNumber(json, static_cast<double>(bound[k]));
                }
                json += ']';
            }
        }
        json += '}';
    }
    json += R"(],"bufferViews":[)";
    std::size_t offset = 0, view = 0;
    // Offsets grow by each section's size, giving 0, 288, 576 and 768 in the 24-vertex example.
    // Skipping empty sections keeps the view numbers in step with the accessors, and view counts
    // only written entries so the commas fall right.
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
        const std::size_t size = sizes[k];
        if (size == 0) continue;
        if (view++ > 0) json += ',';
        json += R"({"buffer":0,"byteOffset":)";
        AppendNumber(json, offset);
        json += R"(,"byteLength":)";
        AppendNumber(json, size);
        json += R"(,"target":)";
        // The last slot of sizes is the index data, which needs the element array target; the
        // slots before it hold vertex attributes.
        AppendNumber(json, k + 1 == std::size(sizes) ? kElementArrayBuffer : kArrayBuffer);
        json += '}';
        offset += size;
    }
    json += R"(],"buffers":[{"byteLength":)";
    AppendNumber(json, total);
    return parts;
}

// Turns each group of three bytes into four digits of six bits, so "Man" becomes "TWFu". The
// reserve rounds up to whole groups, which is the exact length with padding.
void AppendBase64(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Going through unsigned char prevents a byte of 0x80 or more from being sign-extended and
        // spoiling the higher bits of n.
        const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(n >> shift) & 63];
    }
    // One or two bytes are left over. The missing bits count as zero and '=' fills the group to
    // four characters: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                           (two ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += two ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
}

// Writes one GLB chunk: padded length, type, data, padding. GLB chunks must end on a 4-byte
// boundary, so 5 bytes of data are stored as 8 and the length field says 8. The caller picks the
// padding because JSON must be filled with spaces and binary data with zeros.
void AppendChunk(std::string& out, uint32_t type, std::string_view data, char padding) {
    const std::size_t padded = (data.size() + 3) / 4 * 4;
    char head[8];
    PutLittleEndian(PutLittleEndian(head, static_cast<uint32_t>(padded)), type);
    out.append(head, sizeof head);
    out.append(data);
    out.append(padded - data.size(), padding);
}

}  // namespace

// Closes the JSON without a uri, which in a GLB makes the first buffer refer to the binary chunk.
// The JSON must be complete before its chunk is appended, as the chunk's length is written ahead
// of the data.
void WriteGlb(const engine::Mesh& mesh, std::string& out) {
    GltfParts parts = BuildGltf(mesh);
    if (!mesh.triangles.empty()) parts.json += "}]";
    parts.json += '}';
    // out may already hold data, so the header's place and the total length are measured from
    // here.
    const std::size_t start = out.size();
    out.append(12, '\0');  // the header, filled in once the length is known
    AppendChunk(out, kJsonChunk, parts.json, ' ');
    if (!parts.buffer.empty()) AppendChunk(out, kBinChunk, parts.buffer, '\0');
    // The pointer is taken only after the last append, because growing the string can move its
    // storage.
    PutLittleEndian(PutLittleEndian(PutLittleEndian(out.data() + start, kGlbMagic), kGlbVersion),
                    static_cast<uint32_t>(out.size() - start));
}

// Embeds the buffer as a base64 data URI, so the result needs no separate binary file.
void WriteGltf(const engine::Mesh& mesh, std::string& out) {
    GltfParts parts = BuildGltf(mesh);
    out += parts.json;
    if (!mesh.triangles.empty()) {
        out += R"(,"uri":"data:application/octet-stream;base64,)";
        AppendBase64(out, parts.buffer);
        out += "\"}]";
    }
    out += "}\n";
}

}  // namespace procedural
