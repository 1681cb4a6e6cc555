#pragma once
// The tweens' part of the frame: in the frame's tween phase (after routines, before the late calls) every
// running tween advances by the frame time of its clock and writes its value, in the order the tweens were
// created, so when two tweens drive one property the one created later writes last and wins. A tween
// first advances in the frame after the one it was created in, so a 0.2 s tween made at game time T
// reaches its end value in the first frame at or past T + 0.2 (within 10 microseconds).
//
// A tween whose target object has been destroyed (a scene change) is dropped without touching it. Tweens
// with no target object (a float through a setter without one) are dropped when a scene unloads, since
// what their setter reaches may be gone. Registered with the engine when the program starts; everything is
// forgotten when the engine shuts down.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class TweenKind : uint8_t {
    GroupAlpha,
    GraphicColor,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    Float
};

struct TweenData {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Float;
    Ref<Object> target;
    bool hasTarget = false;
    uint8_t axisMask = 0x7;  // positions and scales: which of x, y, z the tween drives
    Vector3 toVector;
    Quaternion toRotation;
    Color toColor;
    float toFloat = 0.0f;
    Vector3 fromVector;
    Quaternion fromRotation;
    Color fromColor;
    float fromFloat = 0.0f;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    int64_t createdFrame = 0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool started = false;
    bool finished = false;
};

class TweenSystem final : public EngineSystem {
public:
    static TweenSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();
    int Order() const override { return SystemOrder::kTween; }

    void Advance(float deltaTime) override;
    void SceneUnloaded(Scene& scene) override;
    void Shutdown() override;

    // Adds a tween (id assigned here) and returns its id.
    uint64_t Add(TweenData data);
    // The live tween of that id, or null.
    TweenData* Find(uint64_t id);
    void Kill(uint64_t id, bool complete);
    // Kills every tween on that target; returns how many.
    int KillTarget(const Object* target, bool complete);
    void KillAll();
    int ActiveCount() const;
    bool IsTweening(const Object* target) const;

private:
    TweenSystem() = default;
    // Writes the value at eased fraction e; false when the target is gone.
    bool Apply(TweenData& t, float e);
    bool CaptureStart(TweenData& t);
    void Finish(TweenData& t, bool complete);

    // Stable addresses: a callback or setter may add tweens while one runs.
    std::vector<std::unique_ptr<TweenData>> tweens_;
    uint64_t nextId_ = 0;
    int advancing_ = 0;
};

}  // namespace engine
