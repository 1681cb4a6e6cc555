#pragma once
// The game's eight guns as content (content/guns/Guns.json, format in content/README.md): each gun's
// upgrade numbers (first and max level, first upgrade price), its fight numbers (damage, seconds between
// shots, magazine, whether it fires a shotgun's spread), whether it starts locked, its animator controller,
// its shot sound, where it sits in the view and the primitive parts of its first-person model. The
// combat kit builds the guns from it; gun progression reads the same records.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

struct GunPart {
    bool cylinder = false;                   // a cylinder along the barrel (z); otherwise a box
    engine::Vector3 position;                // centre, in the gun's space (x right, y up, z forward)
    engine::Vector3 size{0.1f, 0.1f, 0.1f};  // box: width, height, length; cylinder: diameter, -, length
    engine::Color color{0.15f, 0.15f, 0.16f, 1.0f};
};

struct GunRecord {
    std::string name;
    int32_t firstLevel = 1;
    int32_t maxLevel = 10;
    int32_t firstPrice = 0;
    int32_t damage = 10;
    float fireInterval = 0.2f;  // seconds between two shots
    int32_t magazine = 12;
    bool isShootgun = false;
    bool locked = true;
    std::string controller = "animation/guns/Gun.json";
    std::string sound = "gun_pistol";
    engine::Vector3 position{0.2f, -0.2f, 0.45f};  // in the camera's space
    engine::Vector3 muzzle{0.0f, 0.03f, 0.2f};     // in the gun's space
    std::vector<GunPart> parts;
};

class GunCatalog {
public:
    static constexpr int kGunCount = 8;
    static constexpr const char* kFile = "guns/Guns.json";

    // The catalog read once from the content folder. Empty when the file has a fault (logged once with the
    // file, the key path and the reason).
    static const std::vector<GunRecord>& All();
    // Reads a document's text; a fault leaves the result empty and names the file in `error`.
    static std::vector<GunRecord> Parse(const std::string& text, const std::string& file, std::string& error);
};
