/*
 * Turns the text of a level into a LevelData or into one error message. Load fetches the text and
 * hands it to Parse, which parses the JSON and runs a Reader over it from the root down. The
 * Reader's methods write into structs that already hold their defaults, so an optional key left
 * out keeps its default. Each returns false on a fault, and the chains of && and || pass that
 * straight up. The file name is put before the message only in Load and Parse, and a half-filled
 * level is dropped, not returned.
 */
#include "game/levels/LevelFile.h"

#include <array>
#include <utility>

#include "engine/io/ContentFields.h"
#include "engine/io/Resources.h"

namespace {

using engine::ContentFields;
using engine::JsonPath;
using engine::ordered_json;

struct ShapeName {
    const char* name;
    LevelShape shape;
};
// Piece looks a shape up here, but its error text lists the names by hand, so a new shape has to
// be added in both places and given a case in MeshOf of LevelScene.cpp.
constexpr std::array<ShapeName, 8> kShapes{{{"box", LevelShape::Box},
                                            {"stairs", LevelShape::Stairs},
                                            {"wedge", LevelShape::Wedge},
                                            {"cylinder", LevelShape::Cylinder},
                                            {"cone", LevelShape::Cone},
                                            {"sphere", LevelShape::Sphere},
                                            {"table", LevelShape::Table},
                                            {"chair", LevelShape::Chair}}};
// Footsteps accepts only these names and repeats them in its error text, so the two change
// together.
constexpr const char* kSurfaces[] = {"concrete", "grass", "metal", "wood", "water"};
constexpr float kLargestExtent = 500.0f;  // metres from the origin; keeps a typo from baking a huge grid
// Upper limit in metres for each of a piece's three sizes; the lower limit, 0.01, stands in Piece.
constexpr float kLargestSize = 200.0f;

// Reads field by field into plain values; the first fault stops the read.
class Reader {
public:
    // The reason for a fault ends up in the caller's string, which Parse reads once Level has
    // returned false, so that string has to outlive the Reader.
    explicit Reader(std::string& error) : read_(error) {}

    bool Vec3(const ordered_json& json, std::string_view key, const JsonPath& path, engine::Vector3& out,
              bool required, float low = -kLargestExtent, float high = kLargestExtent) {
        // The array starts from the current value, so an optional key that is absent writes the
        // default back unchanged. The default passes through the range check too and must lie
        // within the limits.
        float v[3] = {out.x, out.y, out.z};
        if (!read_.Floats(json, key, path, v, 3, required)) return false;
        for (float f : v)
            if (f < low || f > high)
                return read_.Fail(path.Key(key), "a number lies outside " + Range(low, high));
        out = {v[0], v[1], v[2]};
        return true;
    }

    // A colour in a file has three channels from 0 to 1, both ends allowed; alpha is not read and
    // becomes 1.
    bool Colour(const ordered_json& json, std::string_view key, const JsonPath& path, engine::Color& out) {
        float v[3] = {out.r, out.g, out.b};
        if (!read_.Floats(json, key, path, v, 3)) return false;
        for (float f : v)
            if (f < 0.0f || f > 1.0f)
                return read_.Fail(path.Key(key), "a colour channel lies outside 0 to 1");
        out = {v[0], v[1], v[2], 1.0f};
        return true;
    }

    // The first check that fails ends the chain, so faults are reported in the order of these
    // calls, not in the order of the file: a bad grenade count is named before a bad piece of
    // geometry.
    bool Level(const ordered_json& json, LevelData& level) {
        const JsonPath root;
        if (!read_.Object(json, root,
                          {"name", "title", "sky", "ambient", "fog", "sun", "lights", "footsteps", "grenades",
                           "geometry", "player", "stops", "barrels"}) ||
            !read_.String(json, "name", root, level.name, true) ||
            !read_.String(json, "title", root, level.title) || !Colour(json, "sky", root, level.sky) ||
            !Colour(json, "ambient", root, level.ambient) || !Fog(json, root, level) ||
            !Sun(json, root, level) || !Footsteps(json, root, level) ||
            !read_.Int(json, "grenades", root, level.grenades, 0, 99) || !Player(json, root, level))
            return false;
        // An absent title and an empty one look the same here, and both fall back on the name,
        // which is required.
        if (level.title.empty()) level.title = level.name;
        return List(json, "lights", root, false, level.lights, &Reader::Light) &&
               List(json, "geometry", root, true, level.geometry, &Reader::Piece) &&
               List(json, "barrels", root, false, level.barrels, &Reader::Barrel) && Stops(json, root, level);
    }

private:
    static std::string Range(float low, float high) {
        // The cast drops the decimals std::to_string would print for a float, so the limits read
        // "-500 to 500" and not "-500.000000 to 500.000000".
        auto text = [](float f) { return std::to_string(static_cast<int>(f)); };
        return text(low) + " to " + text(high);
    }

    // Every element of an array, read by `one`; `required` arrays must be there and not empty.
    template <typename T>
    bool List(const ordered_json& json, std::string_view key, const JsonPath& path, bool required,
              std::vector<T>& out, bool (Reader::*one)(const ordered_json&, const JsonPath&, T&)) {
        const ordered_json* items = nullptr;
        if (!read_.Array(json, key, path, items, required)) return false;
        // An optional array that is absent is no fault: the vector stays as it was, which is empty
        // for lights and barrels.
        if (!items) return true;
        const JsonPath listPath = path.Key(key);
        if (required && items->empty()) return read_.Fail(listPath, "expected at least one element");
        for (size_t i = 0; i < items->size(); ++i) {
            const JsonPath itemPath = listPath.Index(i);
            // A new value for each element starts from the struct's defaults, so a key left out
            // never takes over what the element before it had.
            T value;
            if (!(this->*one)((*items)[i], itemPath, value)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    bool Fog(const ordered_json& json, const JsonPath& root, LevelData& level) {
        const ordered_json* fog = ContentFields::Find(json, "fog");
        if (!fog) return true;
        const JsonPath path = root.Key("fog");
        // The key's presence alone switches fog on: an empty "fog" object gives fog in the default
        // colour at density 0.02.
        level.fog = true;
        return read_.Object(*fog, path, {"color", "density"}) &&
               Colour(*fog, "color", path, level.fogColor) &&
               read_.Float(*fog, "density", path, level.fogDensity, 0.0f, 1.0f);
    }

    // Unlike fog, a missing "sun" does not mean no sun: the defaults of LevelData stay, so a level
    // without sunlight has to set the intensity to 0.
    bool Sun(const ordered_json& json, const JsonPath& root, LevelData& level) {
        const ordered_json* sun = ContentFields::Find(json, "sun");
        if (!sun) return true;
        const JsonPath path = root.Key("sun");
        return read_.Object(*sun, path, {"rotation", "color", "intensity"}) &&
               Vec3(*sun, "rotation", path, level.sunRotation, false, -360.0f, 360.0f) &&
               Colour(*sun, "color", path, level.sunColor) &&
               read_.Float(*sun, "intensity", path, level.sunIntensity, 0.0f, 8.0f);
    }

    bool Footsteps(const ordered_json& json, const JsonPath& root, LevelData& level) {
        if (!read_.String(json, "footsteps", root, level.footsteps)) return false;
        // The default is checked like a name from the file, so "concrete" has to stay in the list
        // for levels that leave the key out.
        for (const char* surface : kSurfaces)
            if (level.footsteps == surface) return true;
        return read_.Fail(root.Key("footsteps"), "unknown surface '" + level.footsteps +
                                                     "' (expected concrete, grass, metal, wood or water)");
    }

    // Both the object and its position must be there; without a rotation the player starts at yaw
    // 0.
    bool Player(const ordered_json& json, const JsonPath& root, LevelData& level) {
        const ordered_json* player = read_.Require(json, "player", root);
        if (!player) return false;
        const JsonPath path = root.Key("player");
        return read_.Object(*player, path, {"position", "rotation"}) &&
               Vec3(*player, "position", path, level.playerStart, true) &&
               read_.Float(*player, "rotation", path, level.playerRotation, -360.0f, 360.0f);
    }

    bool Light(const ordered_json& json, const JsonPath& path, LevelLight& light) {
        return read_.Object(json, path, {"position", "color", "intensity", "range"}) &&
               Vec3(json, "position", path, light.position, true) &&
               Colour(json, "color", path, light.color) &&
               read_.Float(json, "intensity", path, light.intensity, 0.0f, 8.0f) &&
               read_.Float(json, "range", path, light.range, 0.1f, 100.0f);
    }

    bool Piece(const ordered_json& json, const JsonPath& path, LevelPiece& piece) {
        std::string shape;
        if (!read_.Object(json, path,
                          {"shape", "position", "size", "yaw", "color", "walkable", "stepWidth"}) ||
            !read_.String(json, "shape", path, shape, true))
            return false;
        bool known = false;
        // The comparison is exact, so "Box" is refused where "box" is known. The names differ from
        // one another, so at most one entry matches and the loop can run to its end.
        for (const ShapeName& s : kShapes)
            if (shape == s.name) piece.shape = s.shape, known = true;
        if (!known)
            return read_.Fail(path.Key("shape"),
                              "unknown shape '" + shape +
                                  "' (expected box, stairs, wedge, cylinder, cone, sphere, "
                                  "table or chair)");
        // The lower limit of 0.01 on size matters beyond this file: MeshOf divides the depth, and
        // for a sphere also the height, by the width, so a width of 0 must not get through.
        return Vec3(json, "position", path, piece.position, true) &&
               Vec3(json, "size", path, piece.size, true, 0.01f, kLargestSize) &&
               read_.Float(json, "yaw", path, piece.yaw, -360.0f, 360.0f) &&
               Colour(json, "color", path, piece.color) &&
               read_.Bool(json, "walkable", path, piece.walkable) &&
               read_.Float(json, "stepWidth", path, piece.stepWidth, 0.05f, 2.0f);
    }

    bool Barrel(const ordered_json& json, const JsonPath& path, LevelBarrel& barrel) {
        return read_.Object(json, path, {"position", "health"}) &&
               Vec3(json, "position", path, barrel.position, true) &&
               read_.Float(json, "health", path, barrel.health, 1.0f, 10000.0f);
    }

    // Health starts at 1, while bounty and damage may be 0. The limits of "look" match the
    // palettes 0 to 2, with -1 for a random pick, and change with them.
    bool Zombie(const ordered_json& json, const JsonPath& path, LevelZombie& zombie) {
        return read_.Object(
                   json, path,
                   {"emerge", "ZombieHealth", "ZombieDeadCurrancy", "HitDamage", "stopDistance", "look"}) &&
               Vec3(json, "emerge", path, zombie.emerge, true) &&
               read_.Int(json, "ZombieHealth", path, zombie.ZombieHealth, 1, 1000000) &&
               read_.Int(json, "ZombieDeadCurrancy", path, zombie.ZombieDeadCurrancy, 0, 1000000) &&
               read_.Float(json, "HitDamage", path, zombie.HitDamage, 0.0f, 1000.0f) &&
               read_.Float(json, "stopDistance", path, zombie.stopDistance, 0.5f, 10.0f) &&
               read_.Int(json, "look", path, zombie.look, -1, 2);
    }

    // The zombie list is read as required, so an empty array is refused like a missing one: a stop
    // without zombies would have no last death to release it.
    bool Stop(const ordered_json& json, const JsonPath& path, LevelStopData& stop) {
        if (!read_.Object(json, path, {"position", "rotation", "needToRotate", "zombies"}) ||
            !Vec3(json, "position", path, stop.position, true) ||
            !read_.Float(json, "rotation", path, stop.rotation, -360.0f, 360.0f) ||
            !read_.Bool(json, "needToRotate", path, stop.needToRotate) ||
            !List(json, "zombies", path, true, stop.zombies, &Reader::Zombie))
            return false;
        // A stop is released only by the death of its last zombie.
        if (stop.zombies.size() > static_cast<size_t>(LevelFile::kMostZombiesPerStop))
            return read_.Fail(
                path.Key("zombies"),
                "more than " + std::to_string(LevelFile::kMostZombiesPerStop) + " zombies at one stop");
        return true;
    }

    bool Stops(const ordered_json& json, const JsonPath& root, LevelData& level) {
        if (!List(json, "stops", root, true, level.stops, &Reader::Stop)) return false;
        // The count is checked after the whole list has been read, so a fault inside a stop is
        // reported before a route that is too long. Twelve stops pass and a thirteenth is refused.
        if (level.stops.size() > static_cast<size_t>(LevelFile::kMostStops))
            return read_.Fail(root.Key("stops"),
                              "more than " + std::to_string(LevelFile::kMostStops) + " stops");
        return true;
    }

    ContentFields read_;
};

}  // namespace

// Gives no value on failure and writes `error` only then, so the caller tests the result and not
// the text.
std::optional<LevelData> LevelFile::Load(std::string_view contentPath, std::string& error) {
    std::string why;
    const std::optional<std::string> text = engine::Resources::ReadText(contentPath, &why);
    if (!text) {
        error = std::string(contentPath) + ": " + (why.empty() ? "cannot be read" : why);
        return std::nullopt;
    }
    // Parse puts the file name before its own messages, so nothing is added to them here.
    return Parse(*text, contentPath, error);
}

std::optional<LevelData> LevelFile::Parse(std::string_view text, std::string_view file, std::string& error) {
    std::string why;
    const std::optional<ordered_json> json = engine::JsonText::Parse(text, &why);
    LevelData level;
    level.file = std::string(file);
    if (!json) {
        error = std::string(file) + ": " + why;
        return std::nullopt;
    }
    // The Reader reports into the same `why` as the JSON parser, which can be shared because a
    // failed parse has already returned.
    Reader reader(why);
    if (!reader.Level(*json, level)) {
        error = std::string(file) + ": " + why;
        return std::nullopt;
    }
    return level;
}
