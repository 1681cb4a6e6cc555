/*
 * Keeps the tweens in one list and moves them forward each time Advance runs. A tween's clock
 * grows by the frame time; once its delay has passed, CaptureStart reads the start value, Apply
 * writes the eased value, and Finish ends it and runs the callback. Ending a tween only sets its
 * finished flag. The records are erased when the outermost Advance is done, so references and
 * indices stay valid while callbacks add or kill tweens.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// In seconds. Frame times that add up to 0.199999 still finish a 0.2 s tween in that frame instead
// of one frame later.
constexpr double kEndTolerance = 1e-5;

// Bits 1, 2 and 4 take x, y and z from value; a clear bit keeps the current one. Mask 2 with
// current (1, 2, 3) and value (0, 9, 0) gives (1, 9, 3).
Vector3 Masked(const Vector3& current, const Vector3& value, uint8_t mask) {
    return {mask & 1 ? value.x : current.x, mask & 2 ? value.y : current.y, mask & 4 ? value.z : current.z};
}

}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem instance;
    return instance;
}

void TweenSystem::Register() {
    Engine::AddSystem(&Get());
}

void TweenSystem::Shutdown() {
    tweens_.clear();
    nextId_ = 0;
}

uint64_t TweenSystem::Add(TweenData data) {
    // Incremented before use, so ids start at 1 and 0 is left for the empty handle.
    data.id = ++nextId_;
    data.createdFrame = Time::FrameCount();
    // Negated tests turn NaN into 0 along with negative numbers.
    if (!(data.duration >= 0.0f)) data.duration = 0.0f;
    if (!(data.delay >= 0.0f)) data.delay = 0.0f;
    tweens_.push_back(std::make_unique<TweenData>(std::move(data)));
    return nextId_;
}

// Searches from the newest end, so a setter chained right after creation hits at once. A finished
// tween that still awaits erasing counts as gone, which is why killing it again does nothing.
TweenData* TweenSystem::Find(uint64_t id) {
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if ((*it)->id == id) return (*it)->finished ? nullptr : it->get();
    return nullptr;
}

// Returns false when the target is gone. The casts trust kind to match the target's real type, and
// every kind but Float needs a target, so whoever fills a TweenData must keep these fields in
// step.
bool TweenSystem::CaptureStart(TweenData& t) {
    Object* target = t.target.Get();
    if (t.hasTarget && !target) return false;
    switch (t.kind) {
        case TweenKind::GroupAlpha:
            t.fromFloat = static_cast<CanvasGroup*>(target)->Alpha();
            break;
        case TweenKind::GraphicColor:
            t.fromColor = static_cast<Graphic*>(target)->color;
            break;
        case TweenKind::Position:
            t.fromVector = static_cast<Transform*>(target)->Position();
            break;
        case TweenKind::LocalPosition:
            t.fromVector = static_cast<Transform*>(target)->LocalPosition();
            break;
        case TweenKind::Rotation:
            t.fromRotation = static_cast<Transform*>(target)->Rotation();
            break;
        case TweenKind::LocalRotation:
            t.fromRotation = static_cast<Transform*>(target)->LocalRotation();
            break;
        case TweenKind::Scale:
            t.fromVector = static_cast<Transform*>(target)->LocalScale();
            break;
        case TweenKind::Float:
            t.fromFloat = t.getter ? t.getter() : 0.0f;
            break;
    }
    t.started = true;
    return true;
}

bool TweenSystem::Apply(TweenData& t, float e) {
    Object* target = t.target.Get();
    if (t.hasTarget && !target) return false;
    // At exactly 1 the stored end value is written as it is, because interpolating could miss it
    // by a rounding error. Other fractions may lie outside 0..1, hence the unclamped
    // interpolation.
    const bool end = e == 1.0f;
    switch (t.kind) {
        case TweenKind::GroupAlpha:
            static_cast<CanvasGroup*>(target)->SetAlpha(
                end ? t.toFloat : Mathf::LerpUnclamped(t.fromFloat, t.toFloat, e));
            break;
        case TweenKind::GraphicColor:
            static_cast<Graphic*>(target)->color =
                end ? t.toColor : Color::LerpUnclamped(t.fromColor, t.toColor, e);
            break;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale: {
            auto* tr = static_cast<Transform*>(target);
            const Vector3 v = end ? t.toVector : Vector3::LerpUnclamped(t.fromVector, t.toVector, e);
            // Axes outside the mask are read back from the transform at this moment, so whatever
            // else moves them is not overwritten with an old value.
            if (t.kind == TweenKind::Position)
                tr->SetPosition(Masked(tr->Position(), v, t.axisMask));
            else if (t.kind == TweenKind::LocalPosition)
                tr->SetLocalPosition(Masked(tr->LocalPosition(), v, t.axisMask));
            else
                tr->SetLocalScale(Masked(tr->LocalScale(), v, t.axisMask));
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            auto* tr = static_cast<Transform*>(target);
            const Quaternion q =
                end ? t.toRotation : Quaternion::SlerpUnclamped(t.fromRotation, t.toRotation, e);
            if (t.kind == TweenKind::Rotation)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        case TweenKind::Float:
            if (t.setter) t.setter(end ? t.toFloat : Mathf::LerpUnclamped(t.fromFloat, t.toFloat, e));
            break;
    }
    return true;
}

// The flag is set before the callback runs, so inside it Find and IsTweening already treat this
// tween as ended.
void TweenSystem::Finish(TweenData& t, bool complete) {
    t.finished = true;
    if (!complete || !t.onComplete) return;
    // Moved out first: the callback may start tweens, or kill this one again.
    std::function<void()> done = std::move(t.onComplete);
    t.onComplete = nullptr;
    done();
}

void TweenSystem::Advance(float deltaTime) {
    const int64_t frame = Time::FrameCount();
    const float real = Time::UnscaledDeltaTime();
    // Counts nested calls. Erasing in an inner one would free the tween that the outer loop is
    // still using.
    ++advancing_;
    // Taken once, so tweens added by callbacks during the loop are not visited in this pass.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenData& t = *tweens_[i];
        if (t.finished || t.createdFrame >= frame) continue;
        if (t.hasTarget && !t.target) {
            t.finished = true;  // its target is gone: dropped untouched
            continue;
        }
        t.elapsed += t.realTime ? real : deltaTime;
        // Time beyond the delay is not lost: with a delay of 0.5 and 0.52 elapsed, the tween
        // starts 0.02 s into its curve.
        const double active = t.elapsed - static_cast<double>(t.delay);
        if (active < 0.0) continue;
        if (!t.started && !CaptureStart(t)) {
            t.finished = true;
            continue;
        }
        // A zero duration is always done here, so the division below never divides by zero.
        const bool done = active + kEndTolerance >= static_cast<double>(t.duration);
        const float fraction = done ? 1.0f : static_cast<float>(active / static_cast<double>(t.duration));
        if (!Apply(t, done ? 1.0f : Evaluate(t.ease, fraction))) {
            t.finished = true;
            continue;
        }
        if (done) Finish(t, true);
    }
    --advancing_;
    if (advancing_ == 0)
        std::erase_if(tweens_, [](const std::unique_ptr<TweenData>& t) { return t->finished; });
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    TweenData* t = Find(id);
    if (!t) return;
    if (complete) {
        // A tween still in its delay has its start captured even though only the end value gets
        // written, so a Float tween's getter is called here too.
        if (!t->started && !CaptureStart(*t)) {
            t->finished = true;
            return;
        }
        if (!Apply(*t, 1.0f)) {
            t->finished = true;
            return;
        }
    }
    Finish(*t, complete);
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    // Null would otherwise match tweens whose target has been destroyed.
    if (!target) return 0;
    int n = 0;
    // Ids first: completion callbacks may add tweens while we go.
    std::vector<uint64_t> ids;
    for (const auto& t : tweens_)
        if (!t->finished && t->hasTarget && t->target.Get() == target) ids.push_back(t->id);
    for (uint64_t id : ids) {
        Kill(id, complete);
        ++n;
    }
    return n;
}

// Sets flags only: no end value is written, no completion callback runs, and the records stay
// until the next Advance.
void TweenSystem::KillAll() {
    for (auto& t : tweens_) t->finished = true;
}

// Tweens still waiting out their delay are counted as well.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const auto& t : tweens_) n += t->finished ? 0 : 1;
    return n;
}

bool TweenSystem::IsTweening(const Object* target) const {
    for (const auto& t : tweens_)
        if (!t->finished && t->hasTarget && t->target.Get() == target) return true;
    return false;
}

// Tweens with a target are left to Advance, which drops them if the target is gone; one whose
// target survives the unload keeps running.
void TweenSystem::SceneUnloaded(Scene&) {
    for (auto& t : tweens_)
        if (!t->hasTarget) t->finished = true;
}

}  // namespace engine
