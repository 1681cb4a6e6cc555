#pragma once
// Starting tweens. Each runs from the property's value when it starts (after its delay) to the given end
// value over `duration` seconds of game time (SetRealTime for real time), with out-quad easing unless
// told otherwise (see Tween for the settings), and ends exactly on the end value. A null target starts
// nothing and returns an inactive handle.
//
// Rotations turn the shortest way to the given Euler angles (degrees, applied z, x, y). The one-axis moves
// drive that axis only and leave the others to whatever else moves them.

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Object;
class Transform;

class Tweens {
public:
    // A canvas group's alpha (a panel fade).
    static Tween FadeTo(CanvasGroup* group, float alpha, float duration);
    // A graphic's colour alpha.
    static Tween FadeTo(Graphic* graphic, float alpha, float duration);
    static Tween ColorTo(Graphic* graphic, const Color& color, float duration);

    static Tween MoveTo(Transform* transform, const Vector3& position, float duration);
    static Tween MoveXTo(Transform* transform, float x, float duration);
    static Tween MoveYTo(Transform* transform, float y, float duration);
    static Tween MoveZTo(Transform* transform, float z, float duration);
    static Tween LocalMoveTo(Transform* transform, const Vector3& position, float duration);
    static Tween LocalMoveXTo(Transform* transform, float x, float duration);
    static Tween LocalMoveYTo(Transform* transform, float y, float duration);
    static Tween LocalMoveZTo(Transform* transform, float z, float duration);

    static Tween RotateTo(Transform* transform, const Vector3& eulerAngles, float duration);
    static Tween LocalRotateTo(Transform* transform, const Vector3& eulerAngles, float duration);

    // Local scale, on all three axes or to a vector.
    static Tween ScaleTo(Transform* transform, float scale, float duration);
    static Tween ScaleTo(Transform* transform, const Vector3& scale, float duration);

    // Any float: read once at the start through `getter`, written every frame through `setter`. With a
    // target, the tween ends when the target is destroyed; without one, when a scene unloads.
    static Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float duration, Object* target = nullptr);

    // Ends every tween on that target (jumping to their end values with complete). Returns how many.
    static int Kill(Object* target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object* target);
    static int ActiveCount();
};

}  // namespace engine
