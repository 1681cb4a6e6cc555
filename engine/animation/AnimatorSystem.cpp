/*
 * Ticks the registered animators once a frame. Each animator adds itself to a list that Advance
 * walks with both the game time and the unscaled time, and references whose animator is gone are
 * dropped after the walk. Shutdown empties the list and the clip content cache.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/AnimationContent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Get() {
    static AnimatorSystem system;
    return system;
}

void AnimatorSystem::Register() {
    Engine::AddSystem(&Get());
}

void AnimatorSystem::Register(Animator& animator) {
    animators_.emplace_back(&animator);
}

size_t AnimatorSystem::Count() const {
    // Dead references stay in the list until the next Advance, so the list's size could be too
    // high.
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](const Ref<Animator>& r) { return r.Get() != nullptr; }));
}

void AnimatorSystem::Advance(float deltaTime) {
    const float unscaled = Time::UnscaledDeltaTime();
    bool stale = false;
    // By index: event handlers may create animators, which join this walk.
    for (size_t i = 0; i < animators_.size(); ++i) {
        // Tick may grow the vector and move its elements, so no reference or iterator into it is
        // held across the call.
        Animator* animator = animators_[i].Get();
        if (!animator) {
            stale = true;
            continue;
        }
        if (animator->IsActiveAndEnabled()) animator->Tick(deltaTime, unscaled);
    }
    // Erasing waits until the walk is over, because it would shift the indices.
    if (stale) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimatorSystem::Shutdown() {
    animators_.clear();
    AnimationContent::ClearCache();
}

}  // namespace engine
