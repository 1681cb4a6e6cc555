#pragma once
// Internal: turns the contacts Bullet found in a step into enter, stay and exit calls. After every step it
// lists the touching collider pairs, compares them with the previous step's list and calls
// OnCollisionEnter/Stay/Exit (solid pairs) or OnTriggerEnter/Stay/Exit (pairs with a trigger) on the
// components of both colliders' objects, and of their bodies' objects when those differ. Pairs are handled
// in a fixed order (by the colliders' creation order), so runs repeat exactly. A pair that ends because a
// collider was disabled, deactivated or ignored still gets its exit calls; a destroyed collider ends its
// pairs without them.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class btCollisionDispatcher;

namespace engine {
class Collider;
namespace detail {

class ContactTracker {
public:
    // Contact points further apart than this do not count as touching.
    static constexpr float kContactOffset = 0.01f;

    ContactTracker();
    void Collect(btCollisionDispatcher& dispatcher);
    void Dispatch();
    void Clear();

private:
    enum class Phase { Enter, Stay, Exit };
    struct Point {
        Vector3 onA, onB;
        Vector3 normalOnB;  // from b towards a
        float separation;
        float impulse;
    };
    struct Pair {
        uint64_t key;
        Ref<Collider> a, b;  // a was created first
        bool trigger;
        bool resting;  // no side is awake (sleeping bodies, static colliders): no Stay calls
        int count;
        std::array<Point, 4> points;
        Vector3 velocityA, velocityB;  // before the step
    };

    void Send(Phase phase, const Pair& pair);
    void SendTrigger(Phase phase, Collider& self, Collider& other);
    void SendCollision(Phase phase, const Pair& pair, bool selfIsA);
    static Vector3 PreStepVelocity(const Collider& c);

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
};

}  // namespace detail
}  // namespace engine
