#pragma once
// A fire-and-forget notification with zero to three arguments: whoever sends it does not know who
// listens. Message<> (no arguments) also remembers the game time of the last send that reached a listener.
//
//   Message<> Death;                  Death.AddListener({this, &Ragdoll::OnDeath});   Death.Send();
//   Message<float> FallImpact;        FallImpact.Send(12.5f);
//
// A copy keeps no listeners (see DelegateList).

#include "engine/core/Time.h"
#include "framework/core/DelegateList.h"

namespace Vardex {

template <class... Args>
class Message {
    static_assert(sizeof...(Args) <= 3, "a Message carries at most three arguments");

public:
    void AddListener(const Listener<Args...>& callback) { m_Callbacks.Add(callback); }
    void RemoveListener(const Listener<Args...>& callback) { m_Callbacks.Remove(callback); }

    void Send(const Args&... args) { m_Callbacks.Dispatch(args...); }

private:
    ListenerList<Args...> m_Callbacks;
};

template <>
class Message<> {
public:
    void AddListener(const Listener<>& callback) { m_Callbacks.Add(callback); }
    void RemoveListener(const Listener<>& callback) { m_Callbacks.Remove(callback); }

    // With no listener nothing happens, and LastCallTime keeps its value.
    void Send() {
        m_Callbacks.DispatchAfter([this] { m_CallTime = engine::Time::GameTime(); });
    }

    float LastCallTime() const noexcept { return m_CallTime; }

private:
    ListenerList<> m_Callbacks;
    float m_CallTime = 0.0f;
};

}  // namespace Vardex
