#pragma once
// The animation module's part of the frame: in phase 7 (Advance, after Update and the routines, before
// LateUpdate) it runs every active, enabled animator in creation order with the frame's game time (and
// the real frame time, for animators that ignore the time scale). Animators register when they awake; an
// animator created by an event handler during the walk is run in the same walk.
//
// Register() joins it to the frame; on engine shutdown it forgets its animators and the content cache
// (AnimationContent), so every test starts afresh. It runs after the navigation agents and before
// rendering (engine/core/SystemOrder.h).

#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

class AnimatorSystem final : public EngineSystem {
public:
    static constexpr int kOrder = SystemOrder::kAnimation;
    static AnimatorSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();

    int Order() const override { return kOrder; }
    void Advance(float deltaTime) override;
    void Shutdown() override;

    // Once per animator, when it awakes.
    void Register(Animator& animator);
    // Registered animators still alive.
    size_t Count() const;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
