/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls. Collect builds a list of
 * touching collider pairs sorted by key, and Dispatch merges it with the previous step's list to
 * choose each pair's phase. Send then calls the components on both sides, as trigger or collision
 * calls. Each Dispatch needs a fresh Collect before it, because it empties the current list and a
 * second run would report every pair as ended. Pairs hold Refs, since handlers may destroy
 * colliders while calls are still going out.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// The objects whose components hear about a collider's contacts: its own, and its body's if different.
template <class F>
void ForEachReceiver(Collider& c, F&& call) {
    Ref<GameObject> own(&c.GetGameObject());
    Rigidbody* body = c.AttachedRigidbody();
    // Left null when the body sits on the collider's own object, so those components are not
    // called twice.
    Ref<GameObject> bodyObject(body && &body->GetGameObject() != own.Get() ? &body->GetGameObject()
                                                                           : nullptr);
    for (const Ref<GameObject>& ref : {own, bodyObject}) {
        GameObject* go = ref.Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        // Index loop: a handler may add components to the object.
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* comp = go->Components()[i].get();
            // A false result ends the calls for both objects, not just this one.
            if (!call(*comp)) return;
            // The handler may have destroyed the object, so go must not be touched again; the
            // body's object still gets its turn.
            if (!ref) break;
        }
    }
}

}  // namespace

ContactTracker::ContactTracker() {
    current_.reserve(256);
    previous_.reserve(256);
}

// Sends no exit calls; pairs still touching at the next Collect count as new and get Enter again.
void ContactTracker::Clear() {
    current_.clear();
    previous_.clear();
}

// A controller has no body velocity, so the speed of its last Move stands in. Any other collider
// without a body counts as still, even if its transform is being moved.
Vector3 ContactTracker::PreStepVelocity(const Collider& c) {
    if (const Rigidbody* body = c.physics_.body) return body->physics_.preStepVelocity;
    if (c.Kind() == ColliderKind::Controller) return static_cast<const CharacterController&>(c).Velocity();
    return Vector3::zero;
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        Pair pair;
        pair.count = 0;
        int index0 = -1, index1 = -1;
        for (int k = 0; k < n && pair.count < 4; ++k) {
            const btManifoldPoint& p = manifold->getContactPoint(k);
            // Bullet keeps points whose surfaces are slightly apart. With the 0.01 limit, a gap of
            // 0.02 is dropped, while 0.005 or an overlap of -0.1 counts.
            if (p.getDistance() > kContactOffset) continue;
            // The first accepted point's indices are the ones used to find the two colliders
            // inside compound shapes.
            if (pair.count == 0) {
                index0 = p.m_index0;
                index1 = p.m_index1;
            }
            pair.points[static_cast<size_t>(pair.count++)] = {
                FromBt(p.getPositionWorldOnA()), FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB),
                p.getDistance(), p.getAppliedImpulse()};
        }
        if (pair.count == 0) continue;
        Collider* a = PhysicsWorld::ColliderOf(manifold->getBody0(), index0);
        Collider* b = PhysicsWorld::ColliderOf(manifold->getBody1(), index1);
        if (!a || !b || a == b) continue;
        // Bullet may list the two sides in either order. Putting the older collider first gives a
        // pair the same key every step; the points swap and the normal flips with it, so that it
        // still runs from b towards a.
        if (a->physics_.order > b->physics_.order) {
            std::swap(a, b);
            for (int k = 0; k < pair.count; ++k) {
                Point& p = pair.points[static_cast<size_t>(k)];
                std::swap(p.onA, p.onB);
                p.normalOnB = -p.normalOnB;
            }
        }
        pair.key = PhysicsSettings::PairKey(a->physics_.order, b->physics_.order);
        pair.a = a;
        pair.b = b;
        pair.trigger = a->IsTrigger() || b->IsTrigger();
        pair.resting = !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
        // Read after the swap, so each velocity belongs to the final a or b.
        pair.velocityA = PreStepVelocity(*a);
        pair.velocityB = PreStepVelocity(*b);
        current_.push_back(pair);
    }
    // Both the unique below and the merge in Dispatch rely on this order. Which of two entries
    // with equal keys survives is unspecified.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Two manifolds of one collider pair (rare) make one contact.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
}

void ContactTracker::Dispatch() {
    // Handlers may start queries or change the world; they only ever see these copies.
    size_t i = 0, j = 0;
    // Merges two sorted lists. With current keys 2, 5 and previous keys 2, 3, pair 2 gets Stay, 3
    // gets Exit and 5 gets Enter. The end-of-list tests come first so that neither list is read
    // past its end.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
            Send(Phase::Enter, current_[i++]);
        } else if (i == current_.size() || previous_[j].key < current_[i].key) {
            Send(Phase::Exit, previous_[j++]);
        } else {
            // A pair at rest keeps its contact (no Exit, no new Enter when it wakes) but costs no calls.
            if (!current_[i].resting) Send(Phase::Stay, current_[i]);
            ++i;
            ++j;
        }
    }
    // Swapping keeps both buffers' memory for reuse in later steps.
    std::swap(previous_, current_);
    current_.clear();
}

void ContactTracker::Send(Phase phase, const Pair& pair) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b) return;
    // The flag was recorded at Collect, so an Exit is sent as the kind the pair had when it last
    // touched.
    if (pair.trigger) {
        SendTrigger(phase, *a, *b);
        // The first side's handlers may have destroyed either collider, so both are looked up
        // again.
        if ((a = pair.a.Get()) && (b = pair.b.Get())) SendTrigger(phase, *b, *a);
    } else {
        SendCollision(phase, pair, true);
        SendCollision(phase, pair, false);
    }
}

void ContactTracker::SendTrigger(Phase phase, Collider& self, Collider& other) {
    Ref<Collider> otherRef(&other);
    ForEachReceiver(self, [&](Component& c) {
        Collider* o = otherRef.Get();
        if (!o) return false;
        switch (phase) {
            case Phase::Enter:
                c.OnTriggerEnter(*o);
                break;
            case Phase::Stay:
                c.OnTriggerStay(*o);
                break;
            case Phase::Exit:
                c.OnTriggerExit(*o);
                break;
        }
        return true;
    });
}

void ContactTracker::SendCollision(Phase phase, const Pair& pair, bool selfIsA) {
    Collider* self = (selfIsA ? pair.a : pair.b).Get();
    Collider* other = (selfIsA ? pair.b : pair.a).Get();
    if (!self || !other) return;
    Collision record;
    record.collider = other;
    record.rigidbody = other->AttachedRigidbody();
    // If a falls at (0, -10, 0) onto a still b, a's record reads (0, 10, 0) and b's reads (0, -10,
    // 0).
    record.relativeVelocity = selfIsA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    // An ended pair only has points from an earlier step, so its record carries none.
    record.contactCount = phase == Phase::Exit ? 0 : pair.count;
    float impulse = 0.0f;
    for (int k = 0; k < record.contactCount; ++k) {
        const Point& p = pair.points[static_cast<size_t>(k)];
        ContactPoint& cp = record.contacts[static_cast<size_t>(k)];
        cp.point = (p.onA + p.onB) * 0.5f;
        // The stored normal already points towards a; b's record needs it reversed.
        cp.normal = selfIsA ? p.normalOnB : -p.normalOnB;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
        impulse += p.impulse;
    }
    // Impulse sizes are summed and laid along the first contact's normal: 2 and 3 on (0, 1, 0)
    // give (0, 5, 0).
    if (record.contactCount > 0) record.impulse = record.contacts[0].normal * impulse;
    Ref<Collider> otherRef(other);
    ForEachReceiver(*self, [&](Component& c) {
        // Stops once a handler has destroyed the other collider, as the record would no longer
        // lead to it.
        if (!otherRef) return false;
        switch (phase) {
            case Phase::Enter:
                c.OnCollisionEnter(record);
                break;
            case Phase::Stay:
                c.OnCollisionStay(record);
                break;
            case Phase::Exit:
                c.OnCollisionExit(record);
                break;
        }
        return true;
    });
}

}  // namespace engine::detail
