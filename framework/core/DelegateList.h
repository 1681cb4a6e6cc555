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
// A listener may destroy the object that holds the list (an entity destroyed by its own death message, a
// plain holder deleted by a tryer): the entries the running dispatch walks stay alive until it ends, the
// dispatch goes on with the listeners still live, and nothing of the freed holder is touched again.
// Ask reports Gone then, and a Guard tells a holder that wraps a call of its own whether it still exists.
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

// A running Guard stores its own address in the list; it takes it out again when it ends.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

template <class R, class... Args>
class DelegateList<R(Args...)> {
public:
    using Entry = Delegate<R(Args...)>;

    DelegateList() = default;
    DelegateList(const DelegateList&) noexcept {}
    DelegateList& operator=(const DelegateList&) = delete;
    ~DelegateList() {
        if (running_) [[unlikely]]
            HandOverToRunningDispatches();
    }

    // Marks a stretch of code that may destroy the list's holder (a dispatch, or a holder's own call to a
    // single tryer or filter). While one exists the list's entries are not changed in place, and if the
    // list is destroyed meanwhile the Guard keeps what was walked alive and reports ListGone().
    class Guard {
    public:
        explicit Guard(DelegateList& list) noexcept : list_(&list), outer_(list.running_) {
            list.running_ = this;
        }
        ~Guard() {
            if (list_) [[likely]]
                list_->EndGuard(outer_);
            else
                FreeKept();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        bool ListGone() const noexcept { return list_ == nullptr; }

    private:
        friend class DelegateList;
        [[gnu::noinline]] void FreeKept() noexcept { delete kept_; }
        DelegateList* list_;
        Guard* outer_;                                     // the guard of an enclosing dispatch, if any
        std::vector<std::vector<Entry>>* kept_ = nullptr;  // the outermost guard's, once the list is gone
    };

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

    // The same, calling afterLast() once after the dispatch when at least one entry was called and the
    // list (so its holder) still exists.
    template <class AfterLast>
    int DispatchThen(AfterLast&& afterLast, Args... args) {
        int called = 0;
        const bool listLeft = Walk([&](const Entry& e, void* target) {
            e.InvokeOn(target, args...);
            ++called;
            return true;
        });
        if (called > 0 && listLeft) afterLast();
        return called;
    }

    // Gone: an approver destroyed the list's holder; the approvers after it were not asked.
    enum class Approval { NoApprover, Refused, Approved, Gone };
    // Asks the live entries in order and stops at the first that refuses.
    Approval Ask(Args... args) requires std::is_same_v<R, bool> {
        Approval result = Approval::NoApprover;
        const bool listLeft = Walk<kStopWhenGone>([&](const Entry& e, void* target) {
            result = e.InvokeOn(target, args...) ? Approval::Approved : Approval::Refused;
            return result == Approval::Approved;
        });
        return listLeft ? result : Approval::Gone;
    }
    // True when no live entry refuses (also when there is none).
    bool AllApprove(Args... args) requires std::is_same_v<R, bool> {
        const Approval answer = Ask(args...);
        return answer == Approval::Approved || answer == Approval::NoApprover;
    }

    // Replaces the entries with a copy of another list's (SceneEvent's copy).
    void CopyEntriesFrom(const DelegateList& other) {
        BeforeChange();
        items_ = other.items_;
    }

private:
    // Calls visit(entry, target) for each live entry of the list as it is now, while visit returns true.
    // Returns false when the list was destroyed meanwhile; a dispatch still goes on over the live entries,
    // approvers of a holder that is gone are not asked.
    static constexpr bool kStopWhenGone = true;
    template <bool kStopWhenListGone = false, class Visit>
    bool Walk(Visit&& visit) {
        if (items_.empty()) return true;
        const Entry* it = items_.data();
        const Entry* const end = it + items_.size();
        Guard guard(*this);
        for (; it != end; ++it) {
            void* target = it->Target();
            if (!target) [[unlikely]] {
                if (!guard.ListGone()) tidy_ = true;  // dropped once the outermost dispatch is over
                continue;
            }
            if (!visit(*it, target)) break;
            if (kStopWhenListGone && guard.ListGone()) break;
        }
        return !guard.ListGone();
    }

    // The outermost guard tidies up when it ends (also by an exception).
    void EndGuard(Guard* outer) noexcept {
        running_ = outer;
        if (!outer && tidy_) Tidy();
    }

    // The list dies while dispatches run over it: the vectors they walk go to the outermost one, and
    // every running one learns that the list is gone.
    void HandOverToRunningDispatches() {
        retired_.push_back(std::move(items_));
        Guard* outermost = running_;
        for (Guard* g = running_; g; g = g->outer_) {
            g->list_ = nullptr;
            outermost = g;
        }
        outermost->kept_ = new std::vector<std::vector<Entry>>(std::move(retired_));
    }

    // While a dispatch runs, the vector it walks is never changed: it is set aside and the list goes on
    // with a copy (each change during a dispatch copies; changes made there are rare and lists short).
    void BeforeChange() {
        if (!running_) return;
        retired_.push_back(std::move(items_));
        items_ = retired_.back();
        tidy_ = true;
    }

    [[gnu::noinline]] void Tidy() noexcept {
        tidy_ = false;
        retired_.clear();
        std::erase_if(items_, [](const Entry& e) { return !e.Target(); });
    }

    std::vector<Entry> items_;
    std::vector<std::vector<Entry>> retired_;  // vectors that running dispatches still walk
    Guard* running_ = nullptr;                 // the innermost running dispatch or guarded call
    bool tidy_ = false;                        // set-aside vectors to free or entries whose owner is gone
};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The listener lists of the event primitives take their arguments by const reference.
template <class... Args>
using Listener = Delegate<void(const Args&...)>;
template <class... Args>
using ListenerList = DelegateList<void(const Args&...)>;

}  // namespace Vardex
