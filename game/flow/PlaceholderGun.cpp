/*
 * Finds the living zombie closest along the view's centre line and kills it once the aim has
 * rested on it for aimSeconds. Update runs down a pending reload first, then compares the result
 * of Aimed with the previous frame's target to decide whether the aiming time goes on or starts
 * again.
 */
#include "game/flow/PlaceholderGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void PlaceholderGun::Reload() {
    reloadLeft_ = reloadSeconds;
    ++reloads_;
}

PlaceholderZombie* PlaceholderGun::Aimed() const {
    const engine::Transform& view = GetTransform();
    const engine::Vector3 origin = view.Position();
    const engine::Vector3 direction = view.Forward();
    PlaceholderZombie* nearest = nullptr;
    float nearestAlong = range;
    for (const engine::Ref<PlaceholderZombie>& ref : targets) {
        PlaceholderZombie* zombie = ref.Get();
        if (zombie == nullptr || zombie->IsDead || !zombie->GetGameObject().ActiveInHierarchy()) continue;
        const engine::Vector3 toZombie = zombie->AimPoint() - origin;
        const float along = engine::Vector3::Dot(toZombie, direction);
        if (along < 0.0f || along > nearestAlong) continue;
        // Squared distance of the aim point from the view line, by Pythagoras: an offset of (0.5,
        // 0, 10) looking along z gives 100.25 - 100 = 0.25, within 0.36, a hit.
        const float off = toZombie.SqrMagnitude() - along * along;
        if (off > PlaceholderZombie::kHitRadius * PlaceholderZombie::kHitRadius) continue;
        nearest = zombie;
        nearestAlong = along;
    }
    return nearest;
}

void PlaceholderGun::Update() {
    const float dt = engine::Time::DeltaTime();
    if (reloadLeft_ > 0.0f) {
        reloadLeft_ -= dt;
        return;
    }
    PlaceholderZombie* zombie = Aimed();
    if (zombie != aimed_.Get()) {
        aimed_ = zombie;
        aimedFor_ = 0.0f;
    }
    if (zombie == nullptr) return;
    aimedFor_ += dt;
    if (aimedFor_ >= aimSeconds) {
        aimed_ = nullptr;
        zombie->Kill();
    }
}
