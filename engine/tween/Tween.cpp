/*
 * The handle keeps only an id and looks its tween up in TweenSystem on each call, so it can
 * outlive the record it names.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* t = TweenSystem::Get().Find(id_)) t->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once the start value has been captured, a new delay is ignored. A negative or NaN delay
    // becomes 0.
    if (TweenData* t = TweenSystem::Get().Find(id_); t && !t->started)
        t->delay = seconds >= 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenData* t = TweenSystem::Get().Find(id_)) t->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* t = TweenSystem::Get().Find(id_)) t->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSystem::Get().Kill(id_, complete);
}

bool Tween::IsActive() const {
    return id_ != 0 && TweenSystem::Get().Find(id_) != nullptr;
}

}  // namespace engine
