#pragma once
// A multicast event with subscribe and unsubscribe (also during a raise) for static game events.
// A subscriber bound to an owner object is skipped and dropped once that owner is destroyed. Subscribers
// are run-time listeners: a copy (a component copied by Instantiate) starts with none, and assigning
// one event to another keeps the target's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(Handler handler, Object* owner = nullptr) {
        EventToken token{++nextId_};
        entries_.push_back(
            {token.id, std::make_shared<Handler>(std::move(handler)), Ref<Object>(owner), owner != nullptr});
        return token;
    }
    void Unsubscribe(EventToken& token) {
        for (auto& e : entries_)
            if (e.id == token.id) e.id = 0;
        token.id = 0;
        if (raising_ == 0) Compact();
    }
    // Drops every handler bound to that owner.
    void UnsubscribeAll(const Object* owner) {
        for (auto& e : entries_)
            if (e.hasOwner && e.owner.Get() == owner) e.id = 0;
        if (raising_ == 0) Compact();
    }
    bool HasListeners() const {
        for (const auto& e : entries_)
            if (Live(e)) return true;
        return false;
    }
    // Calls each handler subscribed before the raise began and not removed since, in subscription order.
    void Raise(Args... args) {
        ++raising_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!Live(entries_[i])) continue;
            // Held by a copy of the pointer: the handler may subscribe others (moving the list) meanwhile.
            std::shared_ptr<Handler> h = entries_[i].handler;
            (*h)(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.id = 0;
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
        Ref<Object> owner;
        bool hasOwner;
    };
    static bool Live(const Entry& e) { return e.id != 0 && (!e.hasOwner || e.owner.Get() != nullptr); }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
    }
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
