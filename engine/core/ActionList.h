#pragma once
// The scene-bound event of the engine (a button's click, a slider's new value, a hit box's hit): calls bound
// by the scene (PersistentCall, see there) and listeners added at run time. Invoke runs the scene-bound calls
// first, then the run-time listeners, each in the order it was added. RemoveAllListeners drops the run-time
// listeners only; the scene-bound calls stay until removed one by one (RemovePersistentCall) or all
// together (ClearPersistentCalls).
//
// Listeners may add or remove listeners while the event runs: a listener added during Invoke first runs at
// the next Invoke, one removed during Invoke is not called afterwards. A listener bound to an owner is
// skipped and dropped once its owner is destroyed. Copying the list (Instantiate) copies the scene-bound
// calls, not the run-time listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/PersistentCall.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class ActionList {
public:
    using Listener = std::function<void(Args...)>;

    ActionList() = default;
    ActionList(const ActionList& other) : persistent_(other.persistent_) {}
    ActionList& operator=(const ActionList& other) {
        if (this != &other) persistent_ = other.persistent_;
        return *this;
    }
    ~ActionList() { *alive_ = false; }

    ListenerId AddListener(Listener listener, Object* owner = nullptr) {
        const ListenerId id = ++nextId_;
        listeners_.push_back(
            {id, std::make_shared<Listener>(std::move(listener)), Ref<Object>(owner), owner != nullptr});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += Live(l) ? 1 : 0;
        return n;
    }

    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    void RemovePersistentCall(int index) {
        if (index >= 0 && index < static_cast<int>(persistent_.size()))
            persistent_.erase(persistent_.begin() + index);
    }
    void ClearPersistentCalls() { persistent_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const PersistentCall& GetPersistentCall(int index) const {
        return persistent_.at(static_cast<size_t>(index));
    }

    // Safe when a call destroys the widget that owns this list: the rest of the calls are then skipped.
    void Invoke(Args... args) {
        const std::shared_ptr<bool> alive = alive_;
        ++invoking_;
        const MessageArg value = ToMessageArg(args...);
        for (size_t i = 0; i < persistent_.size(); ++i) {
            persistent_[i].Invoke(value);
            if (!*alive) return;
        }
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!Live(listeners_[i])) continue;
            // Held by a copy: the listener may add others (moving the list) while it runs.
            std::shared_ptr<Listener> fn = listeners_[i].fn;
            (*fn)(args...);
            if (!*alive) return;
        }
        --invoking_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
        Ref<Object> owner;
        bool hasOwner;
    };
    static bool Live(const Entry& e) { return e.id != 0 && (!e.hasOwner || e.owner.Get() != nullptr); }
    void Compact() {
        if (invoking_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !Live(e); });
    }
    static MessageArg ToMessageArg() { return {}; }
    template <class A>
    static MessageArg ToMessageArg(const A& a) {
        if constexpr (std::is_constructible_v<MessageArg, A>)
            return MessageArg(a);
        else
            return {};
    }
    template <class A, class B, class... Rest>
    static MessageArg ToMessageArg(const A&, const B&, const Rest&...) {
        return {};
    }

    std::vector<PersistentCall> persistent_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
    int invoking_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
