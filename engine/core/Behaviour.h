#pragma once
// A component with an enabled flag, per-frame calls, routines and scheduled calls. A disabled
// behaviour gets no Start, Update, FixedUpdate or LateUpdate; its routines go on.

#include <functional>
#include <string>
#include <string_view>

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
    // Stops a routine wherever it was started.
    void StopRoutine(RoutineHandle handle);
    // Stops this behaviour's routines of that name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Calls the method registered under that name (see Messages.h) after delay seconds of game time.
    void Invoke(std::string_view methodName, float delay);
    // Calls fn after delay seconds of game time; CancelInvoke(name) cancels it.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    // Calls repeatedly: first after delay, then every rate seconds.
    void InvokeRepeating(std::string_view methodName, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend struct World;
    friend class GameObject;
    friend class RoutineScheduler;
    // Whether the per-frame calls reach it: started, enabled and active in the hierarchy. Kept up to date
    // where any of those change, so the frame loop reads one flag of the object it calls anyway.
    void RefreshRunnable();
    bool enabled_ = true;
    bool started_ = false;
    bool runnable_ = false;
    bool enableCalled_ = false;                // OnEnable ran and OnDisable has not yet
    uint8_t phaseMask_ = 0;                    // which per-frame calls the class overrides
    uint32_t scheduled_ = 0;                   // live routines and scheduled calls owned here
    int32_t listIndex_[4] = {-1, -1, -1, -1};  // places in the fixed, update, late and start lists
};

}  // namespace engine
