/*
 * Turns the gun file's JSON text into records, from the outside in. All loads the text on first
 * use and hands it to Parse, which checks the list and calls ReadGun for each entry; ReadGun in
 * turn calls ReadPart for each model part. Every reader returns false at its first fault, the
 * reason lands in the one string that ContentFields was built on, and Parse then drops the whole
 * list instead of returning some of the guns.
 */
#include "game/combat/GunCatalog.h"

#include "engine/core/Debug.h"
#include "engine/io/ContentFields.h"
#include "engine/io/Resources.h"

namespace {

using engine::ContentFields;
using engine::JsonPath;
using engine::ordered_json;

bool ReadVec3(ContentFields& read, const ordered_json& json, std::string_view key, const JsonPath& path,
              engine::Vector3& out, bool required = false) {
    // Starts from the values already in out, so an optional key that is absent keeps the record's
    // default.
    float v[3] = {out.x, out.y, out.z};
    if (!read.Floats(json, key, path, v, 3, required)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadColour(ContentFields& read, const ordered_json& json, const JsonPath& path, engine::Color& out) {
    float v[3] = {out.r, out.g, out.b};
    if (!read.Floats(json, "color", path, v, 3)) return false;
    for (float f : v)
        if (f < 0.0f || f > 1.0f) return read.Fail(path.Key("color"), "a colour channel lies outside 0 to 1");
    out = {v[0], v[1], v[2], 1.0f};
    return true;
}

bool ReadPart(ContentFields& read, const ordered_json& json, const JsonPath& path, GunPart& part) {
    // The shape used when the key is absent.
    std::string shape = "box";
    if (!read.Object(json, path, {"shape", "position", "size", "color"}) ||
        !read.String(json, "shape", path, shape))
        return false;
    if (shape != "box" && shape != "cylinder")
        return read.Fail(path.Key("shape"), "unknown shape '" + shape + "' (expected box or cylinder)");
    part.cylinder = shape == "cylinder";
    return ReadVec3(read, json, "position", path, part.position, true) &&
           ReadVec3(read, json, "size", path, part.size, true) && ReadColour(read, json, path, part.color);
}

bool ReadGun(ContentFields& read, const ordered_json& json, const JsonPath& path, GunRecord& gun) {
    const ordered_json* parts = nullptr;
    // The chain stops at the first field that fails. firstLevel has to be read before maxLevel
    // because it is the lower bound for it: with firstLevel 5, a maxLevel of 3 lies outside 5 to
    // 1000 and is refused.
    if (!read.Object(json, path,
                     {"name", "firstLevel", "maxLevel", "firstPrice", "damage", "fireInterval", "magazine",
                      "isShootgun", "locked", "controller", "sound", "position", "muzzle", "parts"}) ||
        !read.String(json, "name", path, gun.name, true) ||
        !read.Int(json, "firstLevel", path, gun.firstLevel, 0, 1000, true) ||
        !read.Int(json, "maxLevel", path, gun.maxLevel, gun.firstLevel, 1000, true) ||
        !read.Int(json, "firstPrice", path, gun.firstPrice, 0, 100000000, true) ||
        !read.Int(json, "damage", path, gun.damage, 1, 1000000, true) ||
        !read.Float(json, "fireInterval", path, gun.fireInterval, 0.01f, 10.0f, true) ||
        !read.Int(json, "magazine", path, gun.magazine, 1, 1000, true) ||
        !read.Bool(json, "isShootgun", path, gun.isShootgun) ||
        !read.Bool(json, "locked", path, gun.locked) ||
        !read.String(json, "controller", path, gun.controller) ||
        !read.String(json, "sound", path, gun.sound) ||
        !ReadVec3(read, json, "position", path, gun.position) ||
        !ReadVec3(read, json, "muzzle", path, gun.muzzle) || !read.Array(json, "parts", path, parts, true))
        return false;
    const JsonPath partsPath = path.Key("parts");
    if (parts->empty()) return read.Fail(partsPath, "expected at least one part");
    for (size_t i = 0; i < parts->size(); ++i) {
        const JsonPath partPath = partsPath.Index(i);
        GunPart part;
        if (!ReadPart(read, (*parts)[i], partPath, part)) return false;
        gun.parts.push_back(part);
    }
    return true;
}

}  // namespace

std::vector<GunRecord> GunCatalog::Parse(const std::string& text, const std::string& file,
                                         std::string& error) {
    std::string why;
    std::vector<GunRecord> guns;
    const std::optional<ordered_json> json = engine::JsonText::Parse(text, &why);
    // The JSON parser and the field reader write to the same string, so whichever fails, why holds
    // the reason for the message below.
    ContentFields read(why);
    const JsonPath root;
    const ordered_json* list = nullptr;
    bool ok = json && read.Object(*json, root, {"guns"}) && read.Array(*json, "guns", root, list, true);
    if (ok && list->size() != static_cast<size_t>(kGunCount))
        ok = read.Fail(root.Key("guns"), "expected " + std::to_string(kGunCount) + " guns");
    for (size_t i = 0; ok && i < list->size(); ++i) {
        const JsonPath gunsPath = root.Key("guns");
        const JsonPath gunPath = gunsPath.Index(i);
        GunRecord gun;
        ok = ReadGun(read, (*list)[i], gunPath, gun);
        if (ok) guns.push_back(std::move(gun));
    }
    // front() exists here, since ok means that all kGunCount guns were read.
    if (ok && guns.front().locked)
        ok = read.Fail(root.Key("guns").Index(0).Key("locked"), "the first gun must be unlocked");
    if (ok) return guns;
    error = file + ": " + why;
    return {};
}

const std::vector<GunRecord>& GunCatalog::All() {
    // Initialised on the first call only. A failed read is kept as well, so later calls return the
    // same empty list without reading or logging again.
    static const std::vector<GunRecord> guns = [] {
        std::string error;
        const std::optional<std::string> text = engine::Resources::ReadText(kFile, &error);
        std::vector<GunRecord> read = text ? Parse(*text, kFile, error) : std::vector<GunRecord>{};
        // A fault found by Parse already carries the file name; a failure to load the text does
        // not, so the name is added for that case.
        if (read.empty())
            engine::Debug::LogError("The guns cannot be read: " +
                                    (text ? error : std::string(kFile) + ": " + error));
        return read;
    }();
    return guns;
}
