#pragma once
// What every explosion does to what stands in its sphere, shared by grenades and barrels: each collider in
// the sphere is one hit, so an object with several colliders inside is hit once per collider.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

class Explosion {
public:
    // The colliders touching the sphere, in creation order, into the caller's list (kept between calls,
    // so a warm list allocates nothing).
    static void Gather(const engine::Vector3& center, float radius, std::vector<engine::Collider*>& into);
    // Damages, on one collider: the player on it or its parents, a hittable zombie on it or its parents,
    // and a barrel on it (which explodes when that uses up its health).
    static void Hit(engine::Collider& collider, int damage);
};
