/*
 * Describes each new tween in a TweenData and hands it to TweenSystem, returning a handle made
 * from the new id. For most tweens, On fills in target, kind and duration, the calling function
 * adds the end value, and Start submits the result; moves and scales share Move, and turns share
 * Rotate. The property itself is not read here, because the system captures the start value later.
 * The kill and query functions pass straight through to TweenSystem.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

Tween Start(TweenData d) {
    return Tween(TweenSystem::Get().Add(std::move(d)));
}

// The caller must rule out null first: hasTarget is set regardless, and the system drops a tween
// that has this flag but no target.
TweenData On(Object* target, TweenKind kind, float duration) {
    TweenData d;
    d.target = target;
    d.hasTarget = true;
    d.kind = kind;
    d.duration = duration;
    return d;
}

// Serves positions and scales alike, since both use toVector and the axis mask: 1 is x, 2 is y, 4
// is z and 7 is all three.
Tween Move(Transform* t, TweenKind kind, const Vector3& to, uint8_t mask, float duration) {
    // The empty handle has id 0, which no tween gets, so setters chained onto it change nothing.
    if (!t) return {};
    TweenData d = On(t, kind, duration);
    d.toVector = to;
    d.axisMask = mask;
    return Start(std::move(d));
}

Tween Rotate(Transform* t, TweenKind kind, const Vector3& euler, float duration) {
    if (!t) return {};
    TweenData d = On(t, kind, duration);
    // Only the final orientation survives the conversion, not the number of turns: 360 degrees
    // ends up the same as 0.
    d.toRotation = Quaternion::Euler(euler);
    return Start(std::move(d));
}

}  // namespace

Tween Tweens::FadeTo(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    TweenData d = On(group, TweenKind::GroupAlpha, duration);
    d.toFloat = alpha;
    return Start(std::move(d));
}

// Built as a Float tween that still names the graphic as its target, so Kill and IsTweening find
// it. The lambdas hold Refs and test them before each use, and only alpha is written, so colour
// changes made during the fade remain.
Tween Tweens::FadeTo(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return {};
    // The colour channels stay as they are when the fade starts.
    return FloatTo([g = Ref<Graphic>(graphic)] { return g ? g->color.a : 0.0f; },
                   [g = Ref<Graphic>(graphic)](float a) {
                       if (g) g->color.a = a;
                   },
                   alpha, duration, graphic);
}

// Drives all four channels, so it also overwrites the alpha of a fade running on the same graphic
// if that fade was created earlier.
Tween Tweens::ColorTo(Graphic* graphic, const Color& color, float duration) {
    if (!graphic) return {};
    TweenData d = On(graphic, TweenKind::GraphicColor, duration);
    d.toColor = color;
    return Start(std::move(d));
}

Tween Tweens::MoveTo(Transform* t, const Vector3& p, float duration) {
    return Move(t, TweenKind::Position, p, 7, duration);
}
Tween Tweens::MoveXTo(Transform* t, float x, float d) {
    // The zeros for y and z are fillers that the mask keeps from being written, so separate x and
    // y moves can run together on one transform.
    return Move(t, TweenKind::Position, {x, 0, 0}, 1, d);
}
Tween Tweens::MoveYTo(Transform* t, float y, float d) {
    return Move(t, TweenKind::Position, {0, y, 0}, 2, d);
}
Tween Tweens::MoveZTo(Transform* t, float z, float d) {
    return Move(t, TweenKind::Position, {0, 0, z}, 4, d);
}
Tween Tweens::LocalMoveTo(Transform* t, const Vector3& p, float d) {
    return Move(t, TweenKind::LocalPosition, p, 7, d);
}
Tween Tweens::LocalMoveXTo(Transform* t, float x, float d) {
    return Move(t, TweenKind::LocalPosition, {x, 0, 0}, 1, d);
}
Tween Tweens::LocalMoveYTo(Transform* t, float y, float d) {
    return Move(t, TweenKind::LocalPosition, {0, y, 0}, 2, d);
}
Tween Tweens::LocalMoveZTo(Transform* t, float z, float d) {
    return Move(t, TweenKind::LocalPosition, {0, 0, z}, 4, d);
}

Tween Tweens::RotateTo(Transform* t, const Vector3& e, float d) {
    return Rotate(t, TweenKind::Rotation, e, d);
}
Tween Tweens::LocalRotateTo(Transform* t, const Vector3& e, float d) {
    return Rotate(t, TweenKind::LocalRotation, e, d);
}

Tween Tweens::ScaleTo(Transform* t, float s, float d) {
    return Move(t, TweenKind::Scale, {s, s, s}, 7, d);
}
Tween Tweens::ScaleTo(Transform* t, const Vector3& s, float d) {
    return Move(t, TweenKind::Scale, s, 7, d);
}

Tween Tweens::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration, Object* target) {
    // A missing setter leaves nothing to drive, while a missing getter is accepted and makes the
    // tween start from 0.
    if (!setter) return {};
    TweenData d;
    d.kind = TweenKind::Float;
    d.target = target;
    // Kept beside the reference because a destroyed target and one never given both read as null;
    // only the first must end the tween.
    d.hasTarget = target != nullptr;
    d.getter = std::move(getter);
    d.setter = std::move(setter);
    d.toFloat = endValue;
    d.duration = duration;
    return Start(std::move(d));
}

// A null target ends nothing and returns 0.
int Tweens::Kill(Object* target, bool complete) {
    return TweenSystem::Get().KillTarget(target, complete);
}
void Tweens::KillAll() {
    TweenSystem::Get().KillAll();
}
bool Tweens::IsTweening(const Object* target) {
    return TweenSystem::Get().IsTweening(target);
}
int Tweens::ActiveCount() {
    return TweenSystem::Get().ActiveCount();
}

}  // namespace engine
