// The glTF and STL readers of MeshFileReader.h. The glTF reader checks what a viewer relies on: the
// asset version, the default scene and its nodes, meshes with triangle primitives, accessors with a
// component type, a count and a type that fit their buffer view, buffer views inside their buffer,
// buffers whose bytes are all there, indices inside the vertex range and the position bounds.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <map>

#include "MeshFileReader.h"

namespace meshfile {
namespace {

using nlohmann::json;

// Turns glTF text, binary glTF and binary STL into a FileMesh, or returns nullopt with the reason
// in the caller's error string. ReadGlb splits its input into chunks and ReadGltf passes its text
// straight on; both end in ReadGltfJson, which collects the buffers, then follows scene, node,
// mesh and primitive down to the accessors. AccessorBytes checks an accessor's range before its
// numbers are decoded. ReadStl shares just the number readers and the error helper. U32 and F32 do
// not check bounds, so their callers must establish the size first.
uint32_t U32(std::string_view bytes, std::size_t at) {
    uint32_t v = 0;
    // Working down from the highest byte reads little-endian data on any host: bytes 01 02 00 00
    // give 513. The unsigned cast keeps bytes above 0x7f from being sign-extended into the upper
    // bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}
float F32(std::string_view bytes, std::size_t at) {
    const uint32_t bits = U32(bytes, at);
    float f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&f, &bits, 4);
    return f;
}

// Decodes strictly: a length that is not a multiple of four, a foreign character or misplaced
// padding gives nullopt, while empty text gives an empty string. For example, "TWE=" has digits
// 19, 22 and 4 plus one padding mark and decodes to the two bytes "Ma".
std::optional<std::string> DecodeBase64(std::string_view text) {
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::size_t d = 0;
            // Padding counts only as the third or fourth character of the last group; anywhere
            // else the '=' falls through to the digit lookup, which does not know it.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else if (padding > 0 || (d = kDigits.find(c)) == std::string::npos) {
                // A digit after padding, as in "AB=C", ends here too. When the lookup succeeds,
                // the condition has already left the digit's value in d for the shift below.
                return std::nullopt;
            }
            // Padding still shifts in six zero bits, so a group fills 24 bits and the byte
            // positions below stay the same.
            n = (n << 6) | static_cast<uint32_t>(c == '=' ? 0 : d);
        }
        out += static_cast<char>(n >> 16);
        // One padding mark leaves two bytes of the group and two marks leave one.
        if (padding < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (padding < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

// Fail stores the reason and returns nullopt, which converts to an empty optional of any value
// type, so a check can report and leave in one statement. The error pointer must not be null,
// because Fail writes through it.
struct Reader {
    std::string* error;
    std::nullopt_t Fail(const std::string& why) {
        *error = why;
        return std::nullopt;
    }
};

// The type is tested before the conversion, so strings, negative numbers and fractions are refused
// instead of being converted or throwing.
bool IsIndex(const json& value, std::size_t size) {
    return value.is_number_unsigned() && value.get<std::size_t>() < size;
}

// The bytes an accessor reads, after checking it and its view; empty with error set when they do not fit.
std::optional<std::string_view> AccessorBytes(const json& gltf, const std::vector<std::string>& buffers,
                                              std::size_t accessor, const char* type, uint32_t componentType,
                                              std::size_t& count, std::string* error) {
    Reader r{error};
    // The caller must already have checked this index. On a const json value, operator[] does not
    // report a missing key or element, which is why contains() or IsIndex comes before such
    // lookups.
    const json& a = gltf["accessors"][accessor];
    static const std::map<std::string, std::size_t> kComponents = {
        {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
    if (!a.contains("componentType") || !a["componentType"].is_number_unsigned() || !a.contains("count") ||
        !a["count"].is_number_unsigned() || !a.contains("type") || !a["type"].is_string() ||
        !kComponents.contains(a["type"].get<std::string>()))
        return r.Fail("accessor " + std::to_string(accessor) + " lacks componentType, count or type");
    // The caller's count is written here, before the remaining checks, so it means something only
    // when the function returns bytes.
    count = a["count"].get<std::size_t>();
    if (count == 0) return r.Fail("accessor " + std::to_string(accessor) + " has count 0");
    // Once this has passed, the accessor's own type equals the one asked for, so the size computed
    // from the argument below holds for the accessor.
    if (a["type"] != type || a["componentType"] != componentType)
        return r.Fail("accessor " + std::to_string(accessor) + " is not " + type + " of " +
                      std::to_string(componentType));
    if (!a.contains("bufferView") || !IsIndex(a["bufferView"], gltf["bufferViews"].size()))
        return r.Fail("accessor " + std::to_string(accessor) + " has no valid bufferView");
    const json& view = gltf["bufferViews"][a["bufferView"].get<std::size_t>()];
    if (!view.contains("buffer") || !IsIndex(view["buffer"], buffers.size()) ||
        !view.contains("byteLength") || !view["byteLength"].is_number_unsigned())
        return r.Fail("buffer view of accessor " + std::to_string(accessor) + " lacks buffer or byteLength");
    const std::string& buffer = buffers[view["buffer"].get<std::size_t>()];
    const std::size_t viewOffset = view.value("byteOffset", std::size_t{0}), viewLength = view["byteLength"];
    if (viewOffset + viewLength > buffer.size()) return r.Fail("a buffer view runs past its buffer");
    const std::size_t offset = a.value("byteOffset", std::size_t{0});
    // Four bytes per component fits because callers decode the result with F32 or U32. For
    // example, 24 VEC3 elements take 24 * 3 * 4 = 288 bytes.
    const std::size_t bytes = count * kComponents.at(type) * 4;
    if (offset + bytes > viewLength)
        return r.Fail("accessor " + std::to_string(accessor) + " runs past its view");
    // The result points into the caller's buffers, so it is valid only while those strings live
    // unchanged.
    return std::string_view(buffer).substr(viewOffset + offset, bytes);
}

// Buffers are appended in the order of the JSON list, so a buffer index matches its place in the
// vector only if the vector starts empty, as both callers ensure.
std::optional<FileMesh> ReadGltfJson(std::string_view text, std::vector<std::string> buffers,
                                     const std::optional<std::string>& binChunk, std::string* error) {
    Reader r{error};
    // With exceptions switched off, bad JSON yields a discarded value, which the next line turns
    // into an ordinary failure.
    const json gltf = json::parse(text, nullptr, false);
    if (gltf.is_discarded() || !gltf.is_object()) return r.Fail("the JSON does not parse");
    if (!gltf.contains("asset") || gltf["asset"].value("version", "") != "2.0")
        return r.Fail("asset.version is not \"2.0\"");
    // Having these lists present and non-empty is what allows the lookups further down to index
    // them without asking again.
    for (const char* list : {"scenes", "nodes", "meshes", "accessors", "bufferViews", "buffers"})
        if (!gltf.contains(list) || !gltf[list].is_array() || gltf[list].empty())
            return r.Fail(std::string("no ") + list);
    if (!gltf.contains("scene") || !IsIndex(gltf["scene"], gltf["scenes"].size()))
        return r.Fail("no valid default scene");
    for (std::size_t i = 0; i < gltf["buffers"].size(); ++i) {
        const json& b = gltf["buffers"][i];
        if (!b.contains("byteLength") || !b["byteLength"].is_number_unsigned() || b["byteLength"] == 0)
            return r.Fail("buffer " + std::to_string(i) + " has no byteLength");
        const std::size_t length = b["byteLength"];
        if (b.contains("uri")) {
            const std::string uri = b["uri"];
            const std::string prefix = "data:application/octet-stream;base64,";
            if (!uri.starts_with(prefix)) return r.Fail("buffer " + std::to_string(i) + " is not a data URI");
            auto decoded = DecodeBase64(std::string_view(uri).substr(prefix.size()));
            // Decoded data must have exactly the declared length; the slack for padding applies
            // just to the BIN chunk below.
            if (!decoded || decoded->size() != length)
                return r.Fail("buffer " + std::to_string(i) + " decodes wrongly");
            buffers.push_back(*decoded);
        } else {
            // Only the first buffer of a binary file may leave out its uri: it is the BIN chunk, padded by
            // at most three bytes.
            if (i != 0 || !binChunk || binChunk->size() < length || binChunk->size() > length + 3)
                return r.Fail("buffer " + std::to_string(i) + " has no uri and no BIN chunk to match");
            // Cutting the padding off makes the buffer as long as its byteLength, so a view that
            // reaches into the padding fails the range check in AccessorBytes.
            buffers.push_back(binChunk->substr(0, length));
        }
    }
    for (const json& view : gltf["bufferViews"])
        if (view.contains("target") && view["target"] != 34962 && view["target"] != 34963)
            return r.Fail("a buffer view has an unknown target");

    // Just the first node of the default scene is followed, and that node must carry the mesh
    // itself.
    const json& scene = gltf["scenes"][gltf["scene"].get<std::size_t>()];
    if (!scene.contains("nodes") || scene["nodes"].empty() ||
        !IsIndex(scene["nodes"][0], gltf["nodes"].size()))
        return r.Fail("the scene has no valid node");
    const json& node = gltf["nodes"][scene["nodes"][0].get<std::size_t>()];
    if (!node.contains("mesh") || !IsIndex(node["mesh"], gltf["meshes"].size()))
        return r.Fail("the scene's node has no valid mesh");
    const json& mesh = gltf["meshes"][node["mesh"].get<std::size_t>()];
    // The two fallbacks differ on purpose of the comparison: if both names are missing, "" against
    // "?" still fails.
    if (mesh.value("name", "") != node.value("name", "?"))
        return r.Fail("the node and the mesh are named apart");
    if (!mesh.contains("primitives") || mesh["primitives"].size() != 1)
        return r.Fail("the mesh has not exactly one primitive");
    const json& primitive = mesh["primitives"][0];
    // A missing mode counts as 4, the default that glTF gives to triangle lists.
    if (primitive.value("mode", 4) != 4) return r.Fail("the primitive is not a triangle list");
    if (!primitive.contains("attributes") || !primitive["attributes"].contains("POSITION") ||
        !primitive.contains("indices"))
        return r.Fail("the primitive has no POSITION or no indices");

    FileMesh file;
    file.name = mesh["name"];
    const json& attributes = primitive["attributes"];
    const std::size_t accessors = gltf["accessors"].size();
    // Both indices are checked here because AccessorBytes looks its accessor up without a range
    // check.
    for (const json* index : {&attributes["POSITION"], &primitive["indices"]})
        if (!IsIndex(*index, accessors)) return r.Fail("the primitive names an accessor that does not exist");
    std::size_t vertexCount = 0;
    const std::size_t positionAccessor = attributes["POSITION"];
    // This call sets vertexCount, against which the other attributes' counts and the indices are
    // measured later, so positions have to be read first.
    auto positions = AccessorBytes(gltf, buffers, positionAccessor, "VEC3", 5126, vertexCount, error);
    if (!positions) return std::nullopt;
    // The box starts inside out, so the first point sets both ends. AccessorBytes refuses a count
    // of 0, so there is at least one point.
    engine::Vector3 low(INFINITY, INFINITY, INFINITY), high(-INFINITY, -INFINITY, -INFINITY);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const engine::Vector3 p(F32(*positions, i * 12), F32(*positions, i * 12 + 4),
                                F32(*positions, i * 12 + 8));
        low = engine::Vector3::Min(low, p);
        high = engine::Vector3::Max(high, p);
        file.positions.push_back(p);
    }
    const json& position = gltf["accessors"][positionAccessor];
    if (!position.contains("min") || !position.contains("max") || position["min"].size() != 3 ||
        position["max"].size() != 3)
        return r.Fail("the POSITION accessor has no min and max");
    // The comparison has no tolerance: the decimals in the JSON must convert back to exactly the
    // floats stored in the buffer.
    for (int k = 0; k < 3; ++k)
        if (position["min"][k].get<float>() != low[k] || position["max"][k].get<float>() != high[k])
            return r.Fail("the POSITION accessor's min or max does not match its data");
    // Both attributes are optional. A missing one leaves its vector empty, which the corners below
    // record as -1.
    for (const auto& [semantic, type] : {std::pair{"NORMAL", "VEC3"}, std::pair{"TEXCOORD_0", "VEC2"}}) {
        if (!attributes.contains(semantic)) continue;
        if (!IsIndex(attributes[semantic], accessors))
            return r.Fail(std::string(semantic) + " names no accessor");
        std::size_t count = 0;
        auto bytes = AccessorBytes(gltf, buffers, attributes[semantic], type, 5126, count, error);
        if (!bytes) return std::nullopt;
        // One index addresses all attributes of a vertex, so a shorter or longer list could not be
        // paired with the positions.
        if (count != vertexCount) return r.Fail(std::string(semantic) + " count differs from POSITION");
        for (std::size_t i = 0; i < count; ++i) {
            if (std::string_view(type) == "VEC3")
                file.normals.emplace_back(F32(*bytes, i * 12), F32(*bytes, i * 12 + 4),
                                          F32(*bytes, i * 12 + 8));
            else
                file.uvs.emplace_back(F32(*bytes, i * 8), 1.0f - F32(*bytes, i * 8 + 4));
        }
    }
    std::size_t indexCount = 0;
    auto indices = AccessorBytes(gltf, buffers, primitive["indices"], "SCALAR", 5125, indexCount, error);
    if (!indices) return std::nullopt;
    if (indexCount % 3 != 0) return r.Fail("the index count is not a multiple of three");
    for (std::size_t i = 0; i < indexCount; ++i) {
        const uint32_t index = U32(*indices, i * 4);
        // The index is compared while still unsigned, before it is narrowed to int for the corner.
        if (index >= vertexCount) return r.Fail("an index is past the last vertex");
        const int v = static_cast<int>(index);
        // The same number serves position, texture coordinate and normal, and -1 marks an
        // attribute that the file does not have.
        file.corners.push_back({v, file.uvs.empty() ? -1 : v, file.normals.empty() ? -1 : v});
    }
    return file;
}

}  // namespace

std::optional<FileMesh> ReadGlb(std::string_view bytes, std::string* error) {
    Reader r{error};
    // Twenty bytes hold the 12-byte file header and one 8-byte chunk header. The size is tested
    // first so that the header reads after it stay in range.
    if (bytes.size() < 20 || U32(bytes, 0) != 0x46546C67 || U32(bytes, 4) != 2)
        return r.Fail("no glTF 2 binary header");
    if (U32(bytes, 8) != bytes.size()) return r.Fail("the header's length is not the file's");
    std::vector<std::pair<uint32_t, std::string_view>> chunks;
    // Each round advances by at least the eight header bytes, so an empty chunk cannot stall the
    // loop, and the length check makes it end exactly at the end of the file.
    for (std::size_t at = 12; at < bytes.size();) {
        if (at + 8 > bytes.size()) return r.Fail("a chunk header is cut off");
        const uint32_t length = U32(bytes, at), type = U32(bytes, at + 4);
        if (length % 4 != 0 || at + 8 + length > bytes.size()) return r.Fail("a chunk has a bad length");
        chunks.emplace_back(type, bytes.substr(at + 8, length));
        at += 8 + length;
    }
    if (chunks.empty() || chunks[0].first != 0x4E4F534A) return r.Fail("the first chunk is not JSON");
    if (chunks.size() > 2 || (chunks.size() == 2 && chunks[1].first != 0x004E4942))
        return r.Fail("the second chunk is not BIN");
    // An absent chunk stays nullopt and is thereby distinct from an empty one; without it, a
    // buffer that has no uri is refused.
    std::optional<std::string> bin;
    if (chunks.size() == 2) bin = std::string(chunks[1].second);
    return ReadGltfJson(chunks[0].second, {}, bin, error);
}

std::optional<FileMesh> ReadGltf(std::string_view text, std::string* error) {
    // Plain text has no BIN chunk, so each buffer must carry its bytes in a data URI.
    return ReadGltfJson(text, {}, std::nullopt, error);
}

std::optional<FileMesh> ReadStl(std::string_view bytes, std::string* error) {
    Reader r{error};
    // An 80-byte header and a four-byte facet count come before the first facet.
    if (bytes.size() < 84) return r.Fail("shorter than the STL header");
    if (bytes.substr(0, 5) == "solid")
        return r.Fail("the header starts with \"solid\" (the text form's mark)");
    const uint32_t facets = U32(bytes, 80);
    // The count is widened before the multiplication so that the product is not computed in 32
    // bits. Two facets need 84 + 100 = 184 bytes.
    if (bytes.size() != 84 + std::size_t{facets} * 50)
        return r.Fail("the size does not match the facet count");
    FileMesh file;
    // The name ends at the first zero byte; if there is none, find returns npos and all 80 bytes
    // are taken.
    file.name = std::string(bytes.substr(0, 80).substr(0, bytes.substr(0, 80).find('\0')));
    for (std::size_t f = 0; f < facets; ++f) {
        // A facet takes 50 bytes: 12 for the normal, 36 for three corners and 2 for the attribute
        // count. Facet 1 therefore starts at 134 and its first corner at 146.
        const std::size_t at = 84 + f * 50;
        file.normals.emplace_back(F32(bytes, at), F32(bytes, at + 4), F32(bytes, at + 8));
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t p = at + 12 + k * 12;
            file.positions.emplace_back(F32(bytes, p), F32(bytes, p + 4), F32(bytes, p + 8));
            // Positions are not shared, while the three corners of a facet share its one normal:
            // corner 1 of facet 2 uses position 7 and normal 2. The -1 stands for the absent
            // texture coordinates.
            file.corners.push_back({static_cast<int>(3 * f + k), -1, static_cast<int>(f)});
        }
        if (bytes[at + 48] != 0 || bytes[at + 49] != 0) return r.Fail("a facet's attribute count is not 0");
    }
    return file;
}

}  // namespace meshfile
