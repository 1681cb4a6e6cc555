#pragma once
// A component with an enabled flag, per-frame calls, routines and scheduled calls. A disabled
// behaviour gets no Start, Update, FixedUpdate or LateUpdate; its routines go on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Starts a routine owned by this behaviour; it runs at once up to its first wait. A behaviour whose
    // object is inactive cannot start routines (logged, returns an empty handle).
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    // Starts the routine that `make` returns, keeping `make` (a lambda and its captures) alive until the
    // routine ends. Pass the lambda itself, not the result of calling it.
    template <class F>
    requires std::is_invocable_r_v < Routine, std::decay_t<F>
    & > RoutineHandle StartRoutine(F&& make, std::string_view name = {}) {
        if (!CanStartRoutine()) return {};
        auto keep = std::make_shared<std::decay_t<F>>(std::forward<F>(make));
        Routine routine = (*keep)();
        return StartKept(std::move(routine), name, std::move(keep));
    }
    // Stops a routine wherever it was started.
    void StopRoutine(RoutineHandle handle);
    // Stops this behaviour's routines of that name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Scheduled calls, after delay seconds of game time (then every rate seconds for the repeating ones).
    // They follow the routine rules: none start on an inactive object (logged), and they end when the
    // object is deactivated or destroyed.
    //
    // By registered method name (see Messages.h); a name no class registered is logged once when due.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string_view methodName, float delay, float rate);
    // A callable under a name of your choice; CancelInvoke(name) and IsInvoking(name) find it.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    // A method of this behaviour's class: Invoke(&Zombie::Groan, 2.0f); CancelInvoke(&Zombie::Groan).
    template <class B>
    requires std::is_base_of_v<Behaviour, B>
    void Invoke(void (B::*method)(), float delay) { ScheduleMethod(method, delay, -1.0f); }
    template <class B>
    requires std::is_base_of_v<Behaviour, B>
    void InvokeRepeating(void (B::*method)(), float delay, float rate) {
        ScheduleMethod(method, delay, rate);
    }
    template <class B>
    requires std::is_base_of_v<Behaviour, B>
    void CancelInvoke(void (B::*method)()) { CancelInvoke(MethodKey::Of(method)); }
    template <class B>
    requires std::is_base_of_v<Behaviour, B>
    bool IsInvoking(void (B::*method)()) const { return IsInvoking(MethodKey::Of(method)); }
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend struct World;
    friend class GameObject;
    friend class RoutineScheduler;
    // Whether the per-frame calls reach it: started, enabled and active in the hierarchy. Kept up to date
    // where any of those change, so the frame loop reads one flag of the object it calls anyway. Defined
    // in GameObject.h (it reads the object's flag).
    inline void RefreshRunnable();
    bool CanStartRoutine() const;  // logs when the object is inactive
    bool CanInvoke() const;        // the same for scheduled calls
    template <class B>
    void ScheduleMethod(void (B::*method)(), float delay, float rate) {
        B* self = dynamic_cast<B*>(this);
        if (!self || !CanInvoke()) return;
        Schedule(MethodKey::Of(method), delay, rate, [self, method] { (self->*method)(); });
    }
    void Schedule(const MethodKey& key, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const MethodKey& key);
    bool IsInvoking(const MethodKey& key) const;
    RoutineHandle StartKept(Routine routine, std::string_view name, std::shared_ptr<void> keepAlive);
    bool enabled_ = true;
    bool started_ = false;
    bool runnable_ = false;
    bool enableCalled_ = false;                // OnEnable ran and OnDisable has not yet
    uint8_t phaseMask_ = 0;                    // which per-frame calls the class overrides
    uint32_t scheduled_ = 0;                   // live routines and scheduled calls owned here
    int32_t listIndex_[4] = {-1, -1, -1, -1};  // places in the fixed, update, late and start lists
};

}  // namespace engine
