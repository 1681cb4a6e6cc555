/*
 * Holds the enabled flag and hands routines and scheduled calls to the one RoutineScheduler,
 * passing this behaviour as their owner. Starting either needs an object that is active in the
 * hierarchy; stopping and asking do not. Where the scheduler takes a pair of flags, true, false
 * picks the routines and false, true picks the scheduled calls, so stopping one kind leaves the
 * other running.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

// A copy takes over the enabled flag and the phase mask. The started and runnable flags, the list
// places and the scheduled count begin at their defaults, so a copy never claims the original's
// list places or routines.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), phaseMask_(other.phaseMask_) {}

Behaviour::~Behaviour() {
    // The count spares a behaviour that owns nothing the call into the scheduler.
    if (scheduled_ > 0) RoutineScheduler::Get().ForgetOwner(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Comes before the early return, so the flag is right even when no enable or disable call
    // follows, as on an inactive object.
    RefreshRunnable();
    GameObject* owner = &GetGameObject();
    if (!IsAwake() || !owner->ActiveInHierarchy()) return;
    if (enabled)
        World::Get().EnableBehaviour(*this);
    else
        World::Get().DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && IsAwake() && GetGameObject().ActiveInHierarchy();
}

bool Behaviour::CanStartRoutine() const {
    if (GetGameObject().ActiveInHierarchy()) return true;
    Debug::LogError("Coroutine couldn't be started because the game object '" + Name() + "' is inactive!");
    return false;
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string_view name) {
    if (!CanStartRoutine()) return {};
    return RoutineScheduler::Get().Start(*this, std::move(routine), name);
}

RoutineHandle Behaviour::StartKept(Routine routine, std::string_view name, std::shared_ptr<void> keepAlive) {
    // Makes no check of its own: the StartRoutine template checks before it calls the lambda,
    // whose captures keepAlive holds.
    return RoutineScheduler::Get().Start(*this, std::move(routine), name, std::move(keepAlive));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Get().Stop(handle);
}
void Behaviour::StopRoutine(std::string_view name) {
    RoutineScheduler::Get().StopByName(*this, name, true, false);
}
void Behaviour::StopAllRoutines() {
    RoutineScheduler::Get().StopAll(*this, true, false);
}

bool Behaviour::CanInvoke() const {
    if (GetGameObject().ActiveInHierarchy()) return true;
    Debug::LogError("Invoke couldn't be scheduled because the game object '" + Name() + "' is inactive!");
    return false;
}

void Behaviour::Invoke(std::string_view methodName, float delay) {
    // A rate of -1 marks a single call; the null function goes with true, which asks for a lookup
    // by method name.
    if (CanInvoke()) RoutineScheduler::Get().Schedule(*this, methodName, delay, -1, nullptr, true);
}

void Behaviour::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    if (CanInvoke()) RoutineScheduler::Get().Schedule(*this, name, delay, -1, std::move(fn), false);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float delay, float rate) {
    if (CanInvoke()) RoutineScheduler::Get().Schedule(*this, methodName, delay, rate, nullptr, true);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    if (CanInvoke()) RoutineScheduler::Get().Schedule(*this, name, delay, rate, std::move(fn), false);
}

void Behaviour::Schedule(const MethodKey& key, float delay, float rate, std::function<void()> fn) {
    // The name stays empty because the key identifies the call. ScheduleMethod has already checked
    // CanInvoke.
    RoutineScheduler::Get().Schedule(*this, {}, delay, rate, std::move(fn), false, key);
}

void Behaviour::CancelInvoke(const MethodKey& key) {
    RoutineScheduler::Get().CancelCalls(*this, key);
}

bool Behaviour::IsInvoking(const MethodKey& key) const {
    return RoutineScheduler::Get().IsInvoking(*this, key);
}

void Behaviour::CancelInvoke(std::string_view name) {
    RoutineScheduler::Get().StopByName(*this, name, false, true);
}
void Behaviour::CancelInvoke() {
    RoutineScheduler::Get().StopAll(*this, false, true);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    return RoutineScheduler::Get().IsInvoking(*this, name);
}

}  // namespace engine
