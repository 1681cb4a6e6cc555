#pragma once
// An observable value: the current and the previous value, an optional filter that rewrites every newly
// set value, and change listeners. Components share an entity's state through values like these instead
// of calling each other.
//
//   Value<float> health{100.0f};
//   health.AddChangeListener({this, &HealthBar::OnHealthChanged});  // void OnHealthChanged(float)
//   health.Set(80.0f);                                               // tells the bar: 80
//
// Set tells the listeners only when the (filtered) value changed; SetAndForceUpdate always tells them;
// SetAndDontUpdate never does. All three overwrite the previous value. Equality follows ValueTraits.
// A listener gets its own copy of the new value, so a listener that sets the value again does not change
// what the later listeners of the same dispatch receive.

#include <utility>

#include "framework/core/DelegateList.h"
#include "framework/core/ValueTraits.h"

namespace Vardex {

template <class T>
class Value {
public:
    using Traits = ValueTraits<T>;
    // (previous value, new value) -> the value to store.
    using Filter = Delegate<T(const T&, const T&)>;

    Value() = default;
    explicit Value(const T& initialValue) : m_CurrentValue(initialValue), m_PreviousValue(initialValue) {}
    // A copy holds the same values; listeners and the filter are run-time wiring and stay behind.
    Value(const Value& other)
        : m_CurrentValue(other.m_CurrentValue), m_PreviousValue(other.m_PreviousValue) {}
    Value& operator=(const Value&) = delete;

    const T& Get() const noexcept { return m_CurrentValue; }
    const T& Val() const noexcept { return m_CurrentValue; }
    const T& GetPreviousValue() const noexcept { return m_PreviousValue; }
    const T& PrevVal() const noexcept { return m_PreviousValue; }

    void Set(T value) {
        if (!Store(value)) return;
        // An empty list skips the equality test altogether.
        if (!m_Set.Empty() && !Traits::Equal(m_PreviousValue, m_CurrentValue)) Notify(value);
    }

    void SetAndForceUpdate(T value) {
        if (!Store(value)) return;
        if (!m_Set.Empty()) Notify(value);
    }

    void SetAndDontUpdate(T value) { Store(value); }

    // True if the current value equals this one; an object value that holds nothing is never equal.
    bool Is(const T& value) const {
        if (Traits::IsAbsent(m_CurrentValue)) return false;
        return Traits::Equal(m_CurrentValue, value);
    }

    void AddChangeListener(const Listener<T>& callback) { m_Set.Add(callback); }
    void RemoveChangeListener(const Listener<T>& callback) { m_Set.Remove(callback); }
    // One filter at most; an empty delegate removes it.
    void SetFilter(const Filter& filter) { m_Filter = filter; }

private:
    // Previous := current, current := value, then the filter rewrites it. On return `value` holds what
    // was stored, for the listeners. False when the filter destroyed the value's holder.
    bool Store(T& value) {
        m_PreviousValue = std::move(m_CurrentValue);
        m_CurrentValue = value;
        if (m_Filter.IsBound()) [[unlikely]]
            return ApplyFilter(value);
        return true;
    }
    // Out of line, so the setters stay small enough to inline where values are set every frame.
    [[gnu::noinline]] bool ApplyFilter(T& value) {
        if (void* target = m_Filter.Target()) {
            typename ListenerList<T>::Guard guard(m_Set);
            T filtered = m_Filter.InvokeOn(target, m_PreviousValue, value);
            if (guard.ListGone()) return false;
            value = filtered;
            m_CurrentValue = std::move(filtered);
        }
        return true;
    }
    [[gnu::noinline]] void Notify(const T& value) { m_Set.Dispatch(value); }

    ListenerList<T> m_Set;
    Filter m_Filter;
    T m_CurrentValue{};
    T m_PreviousValue{};
};

}  // namespace Vardex
