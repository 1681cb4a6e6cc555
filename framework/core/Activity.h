#pragma once
// A state that is either active or not (running, crouching, aiming, reloading ...). A start or stop
// through TryStart/TryStop must be approved by every registered approver, asked in the order they were
// added and only as far as the first refusal; ForceStart/ForceStop skip the approvers. Listeners hear of
// each start and stop, after the state and its time were written.
//
// An activity nobody approves cannot start through TryStart (a warning says so); one without stop
// approvers can only be ended by ForceStop. A copy keeps the state but no approvers or listeners.
// An approver or listener may destroy the activity's holder: the operation then ends without touching it.

#include "engine/core/Time.h"
#include "framework/core/DelegateList.h"

namespace Vardex {

class Activity {
public:
    void AddStartTryer(const TryerDelegate& tryer) { m_StartTryers.Add(tryer); }
    void AddStopTryer(const TryerDelegate& tryer) { m_StopTryers.Add(tryer); }
    // Replace every approver with this one (none for an empty delegate).
    void SetStartTryer(const TryerDelegate& tryer) { ReplaceWith(m_StartTryers, tryer); }
    void SetStopTryer(const TryerDelegate& tryer) { ReplaceWith(m_StopTryers, tryer); }
    void AddStartListener(const Listener<>& listener) { m_OnStart.Add(listener); }
    void AddStopListener(const Listener<>& listener) { m_OnStop.Add(listener); }
    void RemoveStartListener(const Listener<>& listener) { m_OnStart.Remove(listener); }
    void RemoveStopListener(const Listener<>& listener) { m_OnStop.Remove(listener); }

    // Inline: activities are tried every frame by input and movement code.
    bool TryStart() {
        if (m_Active) return false;
        const Approval approval = CallStartApprovers();  // Gone: an approver destroyed the holder
        if (approval != Approval::Approved) {
            if (approval == Approval::NoApprover) WarnNoStartTryer();
            return false;
        }
        Start();
        return true;
    }
    bool TryStop() {
        if (!m_Active || CallStopApprovers() != Approval::Approved) return false;
        Stop();
        return true;
    }
    void ForceStart() {
        if (!m_Active) Start();
    }
    void ForceStop() {
        if (m_Active) Stop();
    }

    bool Active() const noexcept { return m_Active; }
    // Game time of the last start and of the last stop (0 until then).
    float StartTime() const noexcept { return m_StartTime; }
    float EndTime() const noexcept { return m_EndTime; }

private:
    using Approval = DelegateList<bool()>::Approval;
    // Ask the approvers in order up to the first refusal.
    Approval CallStartApprovers() { return m_StartTryers.Ask(); }
    Approval CallStopApprovers() { return m_StopTryers.Ask(); }
    static void WarnNoStartTryer();
    static void ReplaceWith(DelegateList<bool()>& approvers, const TryerDelegate& tryer) {
        approvers.Clear();
        approvers.Add(tryer);
    }

    // The state and its time are written before the listeners hear of it.
    void Start() {
        m_Active = true;
        m_StartTime = engine::Time::GameTime();
        m_OnStart.Dispatch();
    }
    void Stop() {
        m_Active = false;
        m_EndTime = engine::Time::GameTime();
        m_OnStop.Dispatch();
    }

    DelegateList<bool()> m_StartTryers;
    DelegateList<bool()> m_StopTryers;
    ListenerList<> m_OnStart;
    ListenerList<> m_OnStop;
    bool m_Active = false;
    float m_StartTime = 0.0f;
    float m_EndTime = 0.0f;
};

}  // namespace Vardex
