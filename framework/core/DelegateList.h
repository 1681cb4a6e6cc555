#pragma once
// An ordered list of delegates: the listener lists of the event primitives and the approver lists of
// activities. Entries keep the order in which they were added; the same entry may be added twice and
// then runs twice; Remove takes out the last equal entry.
//
// A dispatch runs over the list as it stood when the dispatch began. Entries added or removed by a
// listener during a dispatch take effect from the next dispatch (a nested one included). The list only
// copies itself when it is changed while a dispatch is running over it, so an ordinary dispatch does no
// allocation at all. Entries whose owner object was destroyed are skipped and dropped afterwards.
//
// A listener that throws ends the dispatch; the exception reaches the caller and the list stays usable.
//
// Listeners are run-time wiring, not settings: a copy of a list starts empty (a component copied by
// Instantiate wires its own listeners again when it awakes). SceneEvent keeps its entries on copy.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "framework/core/Delegate.h"

namespace Vardex {

template <class Signature>
class DelegateList;

template <class R, class... Args>
class DelegateList<R(Args...)> {
public:
    using Entry = Delegate<R(Args...)>;

    DelegateList() = default;
    DelegateList(const DelegateList&) noexcept {}
    DelegateList& operator=(const DelegateList&) = delete;

    // Appends the entry; an empty delegate is ignored.
    void Add(const Entry& entry) {
        if (!entry.IsBound()) return;
        BeforeChange();
        items_.push_back(entry);
    }

    // Takes out the last entry equal to this one; returns false (and changes nothing) if there is none.
    bool Remove(const Entry& entry) {
        auto found = std::find(items_.rbegin(), items_.rend(), entry);
        if (found == items_.rend()) return false;
        const auto index = static_cast<std::ptrdiff_t>(items_.rend() - found) - 1;
        BeforeChange();
        items_.erase(items_.begin() + index);
        return true;
    }

    void Clear() {
        if (items_.empty()) return;
        BeforeChange();
        items_.clear();
    }

    bool Empty() const noexcept { return items_.empty(); }
    std::size_t Count() const noexcept { return items_.size(); }

    // Calls every live entry in order with the same arguments; returns how many were called.
    int Dispatch(Args... args) {
        int called = 0;
        Walk([&](const Entry& e, void* target) {
            e.InvokeOn(target, args...);
            ++called;
            return true;
        });
        return called;
    }

    // The same, calling beforeFirst() once just before the first live entry (not at all when none is
    // live): for a sender that stamps a time only when someone hears it, without a second pass.
    template <class BeforeFirst>
    int DispatchAfter(BeforeFirst&& beforeFirst, Args... args) {
        int called = 0;
        Walk([&](const Entry& e, void* target) {
            if (called++ == 0) beforeFirst();
            e.InvokeOn(target, args...);
            return true;
        });
        return called;
    }

    enum class Approval { NoApprover, Refused, Approved };
    // Asks the live entries in order and stops at the first that refuses.
    Approval Ask(Args... args) requires std::is_same_v<R, bool> {
        Approval result = Approval::NoApprover;
        Walk([&](const Entry& e, void* target) {
            result = e.InvokeOn(target, args...) ? Approval::Approved : Approval::Refused;
            return result == Approval::Approved;
        });
        return result;
    }
    // True when no live entry refuses (also when there is none).
    bool AllApprove(Args... args) requires std::is_same_v<R, bool> {
        return Ask(args...) != Approval::Refused;
    }

    // Replaces the entries with a copy of another list's (SceneEvent's copy).
    void CopyEntriesFrom(const DelegateList& other) {
        BeforeChange();
        items_ = other.items_;
    }

private:
    // Calls visit(entry, target) for each live entry of the list as it is now, while visit returns true.
    template <class Visit>
    void Walk(Visit&& visit) {
        if (items_.empty()) return;
        const Entry* it = items_.data();
        const Entry* const end = it + items_.size();
        Scope scope(*this);
        for (; it != end; ++it) {
            void* target = it->Target();
            if (!target) {
                tidy_ = true;  // dropped once the outermost dispatch is over
                continue;
            }
            if (!visit(*it, target)) return;
        }
    }

    // Counts the running dispatches, and tidies up when the outermost one ends (also by an exception).
    struct Scope {
        explicit Scope(DelegateList& l) noexcept : list(l) { ++list.depth_; }
        ~Scope() {
            if (--list.depth_ == 0 && list.tidy_) list.Tidy();
        }
        DelegateList& list;
    };

    // While a dispatch runs, the vector it walks is never changed: it is set aside and the list goes on
    // with a copy (each change during a dispatch copies; changes made there are rare and lists short).
    void BeforeChange() {
        if (depth_ == 0) return;
        retired_.push_back(std::move(items_));
        items_ = retired_.back();
        tidy_ = true;
    }

    void Tidy() noexcept {
        tidy_ = false;
        retired_.clear();
        std::erase_if(items_, [](const Entry& e) { return !e.Target(); });
    }

    std::vector<Entry> items_;
    std::vector<std::vector<Entry>> retired_;  // vectors that running dispatches still walk
    int depth_ = 0;                            // dispatches running over this list
    bool tidy_ = false;                        // set-aside vectors to free or entries whose owner is gone
};

// The listener lists of the event primitives take their arguments by const reference.
template <class... Args>
using Listener = Delegate<void(const Args&...)>;
template <class... Args>
using ListenerList = DelegateList<void(const Args&...)>;

}  // namespace Vardex
