#pragma once
// An event whose listeners belong to an object's settings, like the calls a designer wires to a pooled
// object's use and release: unlike the event primitives' lists, it keeps its listeners when its component
// is copied, and Instantiate redirects the ones owned inside the copied tree to their copies.

#include <cstddef>

#include "framework/core/DelegateList.h"

namespace Vardex {

template <class... Args>
class SceneEvent {
public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) { m_Calls.CopyEntriesFrom(other.m_Calls); }
    SceneEvent& operator=(const SceneEvent&) = delete;

    void AddListener(const Listener<Args...>& call) { m_Calls.Add(call); }
    void RemoveListener(const Listener<Args...>& call) { m_Calls.Remove(call); }
    void RemoveAllListeners() { m_Calls.Clear(); }
    std::size_t ListenerCount() const noexcept { return m_Calls.Count(); }

    void Invoke(const Args&... args) { m_Calls.Dispatch(args...); }

private:
    ListenerList<Args...> m_Calls;
};

}  // namespace Vardex
