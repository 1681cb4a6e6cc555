#pragma once
// A request that one component may veto and others observe once it went through. The component that
// owns the behaviour installs the single tryer, which decides (and usually carries the request out);
// listeners hear of every successful try.
//
// Attempt<> (no arguments) goes through when no tryer is installed, and remembers the game time of the
// last successful try that reached a listener. Attempt<T> and Attempt<T, V> are refused until a tryer is
// installed: an argument-carrying request does nothing before its owner is ready.
//
// A copy keeps no tryer and no listeners (see DelegateList).

#include "engine/core/Time.h"
#include "framework/core/DelegateList.h"

namespace Vardex {

template <class... Args>
class Attempt {
    static_assert(sizeof...(Args) <= 2, "an Attempt carries at most two arguments");

public:
    using GenericTryerDelegate = Delegate<bool(const Args&...)>;

    Attempt() = default;
    Attempt(const Attempt&) {}
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(const GenericTryerDelegate& tryer) { m_Tryer = tryer; }
    void AddListener(const Listener<Args...>& listener) { m_Listeners.Add(listener); }
    void RemoveListener(const Listener<Args...>& listener) { m_Listeners.Remove(listener); }

    bool Try(const Args&... args) {
        void* target = m_Tryer.IsBound() ? m_Tryer.Target() : nullptr;
        if (!target) return false;
        {
            // The tryer may destroy the attempt's holder: then nobody is left to tell.
            typename ListenerList<Args...>::Guard guard(m_Listeners);
            if (!m_Tryer.InvokeOn(target, args...)) return false;
            if (guard.ListGone()) return true;
        }
        m_Listeners.Dispatch(args...);
        return true;
    }

private:
    GenericTryerDelegate m_Tryer;
    ListenerList<Args...> m_Listeners;
};

template <>
class Attempt<> {
public:
    Attempt() = default;
    Attempt(const Attempt& other) : m_LastExecutionTime(other.m_LastExecutionTime) {}
    Attempt& operator=(const Attempt&) = delete;

    void SetTryer(const TryerDelegate& tryer) { m_Tryer = tryer; }
    void AddListener(const Listener<>& listener) { m_Listeners.Add(listener); }
    void RemoveListener(const Listener<>& listener) { m_Listeners.Remove(listener); }

    bool Try() {
        if (m_Tryer.IsBound()) {
            // A tryer whose owner is gone counts as none.
            if (void* target = m_Tryer.Target()) {
                ListenerList<>::Guard guard(m_Listeners);  // the tryer may destroy the attempt's holder
                if (!m_Tryer.InvokeOn(target)) return false;
                if (guard.ListGone()) return true;
            }
        }
        // The time is written after the listeners, unless one of them destroyed the holder.
        m_Listeners.DispatchThen([this] { m_LastExecutionTime = engine::Time::GameTime(); });
        return true;
    }

    float LastExecutionTime() const noexcept { return m_LastExecutionTime; }

private:
    TryerDelegate m_Tryer;
    ListenerList<> m_Listeners;
    float m_LastExecutionTime = 0.0f;
};

}  // namespace Vardex
