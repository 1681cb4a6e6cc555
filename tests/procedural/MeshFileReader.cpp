/*
 * Reads OBJ text and binary PLY into a FileMesh and turns that into an engine mesh, so that tests
 * can compare an exported file with its source. Both readers flatten polygons into corners, three
 * per triangle, with 0-based indices. They are strict: the first problem stores a reason in *error
 * and returns nullopt, while success leaves *error as it was. ToEngineMesh then flips the z axis
 * and the winding.
 */
#include "MeshFileReader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace meshfile {
namespace {

// The words are views into line, so they stay valid only while the caller's text does. Runs of
// blanks act as one separator.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// from_chars stops at the first character it cannot use, so the pointer test refuses trailing
// text, as in 1.5x. A leading plus sign, an empty word and a value too large for a float fail as
// well.
bool ParseFloat(std::string_view text, float& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseInt(std::string_view text, long& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// An OBJ reference: positive 1-based, or negative counting back from the last element so far.
bool Resolve(std::string_view text, std::size_t count, int& out) {
    long value = 0;
    if (!ParseInt(text, value) || value == 0) return false;
    // With 8 elements read, 8 and -1 both give index 7, while 9 and -9 fall outside and are
    // refused. count covers only what was read so far, so a face cannot refer to later lines.
    const long index = value > 0 ? value - 1 : static_cast<long>(count) + value;
    if (index < 0 || index >= static_cast<long>(count)) return false;
    out = static_cast<int>(index);
    return true;
}

}  // namespace

std::optional<FileMesh> ReadObj(std::string_view text, std::string* error) {
    FileMesh mesh;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Left in place, the carriage return would stick to the last word and make ParseFloat
        // refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        const std::string_view key = w[0];
        if (key == "v" || key == "vn") {
            if (w.size() != 4 && !(key == "v" && w.size() == 5)) return fail("wrong number of coordinates");
            engine::Vector3 p;
            for (int k = 0; k < 3; ++k)
                if (!ParseFloat(w[k + 1], p[k])) return fail("not a number: " + std::string(w[k + 1]));
            (key == "v" ? mesh.positions : mesh.normals).push_back(p);
        } else if (key == "vt") {
            if (w.size() < 2 || w.size() > 4) return fail("wrong number of texture coordinates");
            engine::Vector2 t;
            if (!ParseFloat(w[1], t.x) || (w.size() > 2 && !ParseFloat(w[2], t.y)))
                return fail("not a number");
            mesh.uvs.push_back(t);
        } else if (key == "f") {
            if (w.size() < 4) return fail("a face needs three corners");
            std::vector<FileMesh::Corner> polygon;
            for (std::size_t k = 1; k < w.size(); ++k) {
                const std::string_view ref = w[k];
                const std::size_t s1 = ref.find('/');
                // The forms are 7, 7/3, 7//5 and 7/3/5. In the last, s1 is 1 and s2 is 3, so vt is
                // the one character between them; without a second slash vt runs to the end of the
                // word.
                const std::size_t s2 = s1 == std::string_view::npos ? s1 : ref.find('/', s1 + 1);
                FileMesh::Corner c;
                if (!Resolve(ref.substr(0, s1), mesh.positions.size(), c.v))
                    return fail("bad position reference");
                if (s1 != std::string_view::npos) {
                    const std::string_view vt =
                        ref.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1);
                    if (!vt.empty() && !Resolve(vt, mesh.uvs.size(), c.vt))
                        return fail("bad texture reference");
                    if (s2 != std::string_view::npos &&
                        !Resolve(ref.substr(s2 + 1), mesh.normals.size(), c.vn))
                        return fail("bad normal reference");
                    // An empty texture part is fine only when a normal follows: 7//5 passes, 7/
                    // does not.
                    if (vt.empty() && s2 == std::string_view::npos) return fail("bad reference");
                }
                polygon.push_back(c);
            }
            // Splits the polygon into a fan around its first corner: a quad 0, 1, 2, 3 becomes 0,
            // 1, 2 and 0, 2, 3. The winding is kept, and n corners give n - 2 triangles.
            for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
                mesh.corners.insert(mesh.corners.end(), {polygon[0], polygon[k], polygon[k + 1]});
        } else if (key == "o") {
            mesh.name = w.size() > 1 ? std::string(w[1]) : "";
        } else if (key != "g" && key != "s" && key != "mtllib" && key != "usemtl") {
            // Group, smoothing and material statements are skipped; other keywords stop the read
            // instead of passing unnoticed.
            return fail("unknown statement " + std::string(key));
        }
    }
    return mesh;
}

// Parses the text header for counts and columns, then walks the bytes after it, vertex rows first
// and face lists second. Those bytes must be used up exactly.
std::optional<FileMesh> ReadPly(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = why;
        return std::nullopt;
    };
    const std::size_t headerEnd = bytes.find("end_header\n");
    if (bytes.substr(0, 4) != "ply\n" || headerEnd == std::string_view::npos) return fail("not a PLY header");
    std::istringstream header{std::string(bytes.substr(0, headerEnd))};
    std::string line;
    std::size_t vertexCount = 0, faceCount = 0;
    std::vector<std::string> vertexProperties;
    std::string element;
    bool binaryLittle = false, faceList = false;
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "format") {
            std::string kind, version;
            words >> kind >> version;
            binaryLittle = kind == "binary_little_endian" && version == "1.0";
        } else if (key == "element") {
            std::size_t n = 0;
            words >> element >> n;
            if (element == "vertex")
                vertexCount = n;
            else if (element == "face")
                faceCount = n;
            else
                return fail("unknown element " + element);
        } else if (key == "property") {
            std::string type, name;
            words >> type;
            if (type == "list") {
                std::string countType, indexType;
                words >> countType >> indexType >> name;
                // Both index types are read as unsigned 32 bits below; a negative int such as -1
                // becomes 4294967295 and fails the range check.
                if (element != "face" || countType != "uchar" ||
                    (indexType != "uint" && indexType != "int") || name != "vertex_indices")
                    return fail("unsupported face list");
                faceList = true;
            } else {
                words >> name;
                // Allowing only float keeps each column 4 bytes wide, so a row can be read without
                // a type per column.
                if (element != "vertex" || type != "float") return fail("unsupported property " + line);
                vertexProperties.push_back(name);
            }
        } else if (key != "ply" && key != "comment" && key != "obj_info") {
            return fail("unknown header line " + line);
        }
    }
    if (!binaryLittle) return fail("not binary little-endian 1.0");
    if (faceCount > 0 && !faceList) return fail("faces without an index list");

    // Gives a property's column within a row, so the header may list them in any order; -1 means
    // absent.
    auto indexOf = [&](const char* name) {
        for (std::size_t i = 0; i < vertexProperties.size(); ++i)
            if (vertexProperties[i] == name) return static_cast<int>(i);
        return -1;
    };
    const int x = indexOf("x"), y = indexOf("y"), z = indexOf("z"), nx = indexOf("nx"), ny = indexOf("ny"),
              nz = indexOf("nz"), s = indexOf("s"), t = indexOf("t");
    if (x < 0 || y < 0 || z < 0) return fail("no position properties");

    const char* at = bytes.data() + headerEnd + std::strlen("end_header\n");
    const char* end = bytes.data() + bytes.size();
    auto readFloat = [&](float& out) {
        if (end - at < 4) return false;
        std::memcpy(&out, at, 4);  // the test machines are little-endian
        at += 4;
        return true;
    };
    FileMesh mesh;
    std::vector<float> row(vertexProperties.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        for (float& value : row)
            if (!readFloat(value)) return fail("vertex data cut short");
        mesh.positions.push_back({row[x], row[y], row[z]});
        // Normals are taken only when all three columns exist, so the list is either empty or as
        // long as positions. The corners below rely on that when they reuse the position index.
        if (nx >= 0 && ny >= 0 && nz >= 0) mesh.normals.push_back({row[nx], row[ny], row[nz]});
        if (s >= 0 && t >= 0) mesh.uvs.push_back({row[s], row[t]});
    }
    for (std::size_t f = 0; f < faceCount; ++f) {
        if (at >= end) return fail("face data cut short");
        const auto corners = static_cast<unsigned char>(*at++);
        std::vector<FileMesh::Corner> polygon;
        for (unsigned k = 0; k < corners; ++k) {
            uint32_t index = 0;
            if (end - at < 4) return fail("face data cut short");
            // The count byte makes a triangle 13 bytes long, so indices often sit at unaligned
            // addresses, which memcpy can read.
            std::memcpy(&index, at, 4);
            at += 4;
            if (index >= vertexCount) return fail("face index out of range");
            const int i = static_cast<int>(index);
            polygon.push_back({i, mesh.uvs.empty() ? -1 : i, mesh.normals.empty() ? -1 : i});
        }
        if (polygon.size() < 3) return fail("a face needs three corners");
        for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
            mesh.corners.insert(mesh.corners.end(), {polygon[0], polygon[k], polygon[k + 1]});
    }
    // Four vertices of 8 floats and two triangles need 4 * 32 + 2 * 13 = 154 bytes; anything left
    // over means that the header's counts and the data disagree.
    if (at != end) return fail("bytes after the last face");
    return mesh;
}

// Mirroring one axis turns faces inside out, so the z flip and the swapped corners must stay
// together. Only a corner's position index is used, so normals and uvs match the vertices only if
// the file gives all three the same index.
engine::Mesh ToEngineMesh(const FileMesh& file) {
    engine::Mesh mesh(file.name);
    // 0.0f - z gives plain 0 for z = 0, where -z would give -0.
    for (const engine::Vector3& p : file.positions) mesh.vertices.push_back({p.x, p.y, 0.0f - p.z});
    for (const engine::Vector3& n : file.normals) mesh.normals.push_back({n.x, n.y, 0.0f - n.z});
    mesh.uv = file.uvs;
    // Corners 0, 1, 2 come out as 0, 2, 1.
    for (std::size_t i = 0; i + 2 < file.corners.size(); i += 3)
        for (const std::size_t k : {i, i + 2, i + 1})
            mesh.triangles.push_back(static_cast<uint32_t>(file.corners[k].v));
    return mesh;
}

}  // namespace meshfile
