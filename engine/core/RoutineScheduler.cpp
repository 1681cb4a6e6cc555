/*
 * Keeps started routines and delayed calls in records, and resumes or fires them when their wait
 * is over. Suspend and Schedule put a record's index and generation on the queue for its kind of
 * wait; ResumeDue, ResumeEndOfFrame and ResumeFixedStep empty those queues. Free raises the
 * generation, so entries and handles left behind by a stopped record fail Valid and are skipped.
 * Code run from here can add records and move the array, so records are looked up again by index
 * after such a call.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

uint32_t RoutineScheduler::NewRecord(Behaviour& owner, std::string_view name) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    // Free has already cleared handle, call, until and keepAlive in a reused record. The
    // generation is left alone, so handles to its previous use stay stale.
    Record& r = records_[index];
    r.owner = &owner;
    r.name.assign(name);
    r.live = true;
    r.running = r.cancelled = r.byMethodName = false;
    r.repeatRate = -1;
    r.parent = r.child = {};
    r.key = {};
    ++owner.scheduled_;
    ++live_;
    return index;
}

void RoutineScheduler::Free(uint32_t index, bool completed) {
    Record& r = records_[index];
    if (!r.live) return;
    // Cleared before the frame is destroyed, so a destructor that stops this same routine finds no
    // live record and cannot destroy the frame twice.
    r.live = false;
    if (r.handle) {
        auto h = r.handle;
        r.handle = {};
        h.destroy();  // runs the routine's local destructors; may touch the scheduler
    }
    Record& again = records_[index];
    again.call = nullptr;
    again.until = nullptr;
    again.keepAlive.reset();  // after the frame is gone: its destructors may still read the captures
    if (again.owner) --again.owner->scheduled_;
    again.owner = nullptr;
    const Link child = again.child, parent = again.parent;
    again.child = again.parent = {};
    // Generation 0 marks an empty link, so the counter steps over it when it wraps.
    if (++again.generation == 0) again.generation = 1;
    free_.push_back(index);
    --live_;
    // A parent and the child it awaits stand or fall together; a child that ended normally resumes it.
    if (Linked(child)) FinishOrStop(child.index);
    if (!completed && Linked(parent)) FinishOrStop(parent.index);
}

bool RoutineScheduler::Linked(const Link& l) const {
    return l.generation != 0 && l.index < records_.size() && records_[l.index].live &&
           records_[l.index].generation == l.generation;
}

bool RoutineScheduler::Valid(const Entry& e) const {
    return e.index < records_.size() && records_[e.index].live &&
           records_[e.index].generation == e.generation;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string_view name,
                                      std::shared_ptr<void> keepAlive) {
    auto handle = routine.Release();
    if (!handle) return {};
    uint32_t index = NewRecord(owner, name);
    records_[index].handle = handle;
    records_[index].keepAlive = std::move(keepAlive);
    handle.promise().record = index;
    // Taken before the first run: a routine that ends without waiting is freed inside Resume, and
    // this handle, holding the old generation, then reads as not running.
    RoutineHandle result{index, records_[index].generation};
    Resume(index);
    return result;
}

void RoutineScheduler::Resume(uint32_t index) {
    {
        Record& r = records_[index];
        r.running = true;
        r.until = nullptr;
        auto h = r.handle;
        World::CallerScope scope(World::Get(), r.owner);
        h.resume();
    }
    Record& r = records_[index];  // the records may have grown while it ran
    r.running = false;
    if (!r.cancelled && r.handle && !r.handle.done()) return;
    const bool completed = !r.cancelled && r.handle;
    const Link parent = r.parent;
    Free(index, completed);
    // A parent still inside its own first run goes on by itself (StartChild returns false).
    if (completed && Linked(parent) && !records_[parent.index].running) {
        records_[parent.index].child = {};
        Resume(parent.index);
    }
}

bool RoutineScheduler::StartChild(uint32_t parent, Routine child) {
    if (parent >= records_.size() || !records_[parent].live) return false;
    if (!records_[parent].owner || records_[parent].cancelled) return true;  // stays put until freed
    auto handle = child.Release();
    if (!handle) return false;
    // A copy, because NewRecord takes a view and may move the records before it reads it. Sharing
    // the parent's name lets StopByName find both.
    const std::string name = records_[parent].name;
    const uint32_t index = NewRecord(*records_[parent].owner, name);
    records_[index].handle = handle;
    handle.promise().record = index;
    records_[index].parent = {parent, records_[parent].generation};
    records_[parent].child = {index, records_[index].generation};
    Resume(index);
    const Record& p = records_[parent];
    // A child that ended during Resume has a new generation and is no longer linked, so false lets
    // the parent run on. A parent stopped meanwhile stays suspended, and its own Resume then frees
    // it.
    return p.cancelled || Linked(p.child);
}

void RoutineScheduler::Fire(uint32_t index) {
    Record& r = records_[index];
    Behaviour* owner = r.owner;
    uint32_t generation = r.generation;
    r.running = true;
    World::CallerScope scope(World::Get(), owner);
    if (r.byMethodName) {
        std::string method = r.name;
        if (!Messages::HasHandler(method)) {
            // Nothing will ever answer: say so once and drop the call, repeating or not.
            Debug::LogError("Invoke on '" + owner->ToString() + "': the method '" + method +
                            "' was never registered (Messages::Register); the call is dropped.");
            records_[index].repeatRate = -1;
        } else if (!Messages::Dispatch(*owner, method)) {
            Debug::LogWarning("Trying to Invoke method: " + owner->TypeName() + "." + method +
                              " couldn't be called.");
        }
    } else if (r.call) {
        // Run from a copy, since the function may schedule more calls and move the record that
        // holds the original.
        auto fn = r.call;
        fn();
    }
    Record& after = records_[index];
    // The record was freed during the call, and its index may already serve another one.
    if (!after.live || after.generation != generation) return;
    after.running = false;
    if (after.cancelled || after.repeatRate < 0) {
        Free(index);
        return;
    }
    // Counts from this frame's time, not from the due time, so lateness adds up: due at 2.0 with a
    // rate of 0.5 but fired at 2.03, it is next due at 2.53. The frame stamp holds a rate of 0 to
    // one call per frame.
    gameTimed_.push({gameNow_ + std::max(after.repeatRate, 0.0), ++seq_, frame_, {index, generation}});
}

void RoutineScheduler::Schedule(Behaviour& owner, std::string_view name, double delay, double repeatRate,
                                std::function<void()> fn, bool byMethodName, const MethodKey& key) {
    uint32_t index = NewRecord(owner, name);
    Record& r = records_[index];
    r.key = key;
    r.call = std::move(fn);
    r.byMethodName = byMethodName;
    r.repeatRate = repeatRate;
    World& w = World::Get();
    // A delay of 0 is due at once, but the frame stamp makes Drain hold it: scheduled in frame 10,
    // it fires in frame 11 at the earliest.
    gameTimed_.push({w.gameTime + std::max(delay, 0.0), ++seq_, w.frameCount, {index, r.generation}});
}

void RoutineScheduler::Suspend(uint32_t index, detail::WaitKind kind, double seconds,
                               std::function<bool()> until) {
    if (index >= records_.size() || !records_[index].live) return;
    Record& r = records_[index];
    World& w = World::Get();
    Entry e{index, r.generation, w.frameCount};
    switch (kind) {
        case detail::WaitKind::NextFrame:
            nextFrame_.push_back(e);
            break;
        case detail::WaitKind::GameTime:
            gameTimed_.push({w.gameTime + seconds, ++seq_, w.frameCount, e});
            break;
        case detail::WaitKind::RealTime:
            realTimed_.push({w.clock->Now() + seconds, ++seq_, w.frameCount, e});
            break;
        case detail::WaitKind::Until:
            r.until = std::move(until);
            until_.push_back(e);
            break;
        case detail::WaitKind::EndOfFrame:
            endOfFrame_.push_back(e);
            break;
        case detail::WaitKind::FixedStep:
            fixedStep_.push_back(e);
            break;
        case detail::WaitKind::None:
            break;
    }
}

void RoutineScheduler::FinishOrStop(uint32_t index) {
    Record& r = records_[index];
    // A coroutine may be destroyed only while suspended, so a running one is just marked, and
    // Resume or Fire frees it afterwards.
    if (r.running)
        r.cancelled = true;  // freed once it suspends
    else
        Free(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry e{handle.index, handle.generation};
    if (Valid(e)) FinishOrStop(e.index);
}

void RoutineScheduler::StopByName(Behaviour& owner, std::string_view name, bool routines, bool calls) {
    if (owner.scheduled_ == 0) return;
    // Goes by index because Free runs destructors that may add records. A handle marks a routine;
    // a record without one is a delayed call.
    for (uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.live || r.owner != &owner || r.cancelled || r.name != name) continue;
        bool isRoutine = static_cast<bool>(r.handle);
        if ((isRoutine && routines) || (!isRoutine && calls)) FinishOrStop(i);
    }
}

void RoutineScheduler::StopAll(Behaviour& owner, bool routines, bool calls) {
    if (owner.scheduled_ == 0) return;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.live || r.owner != &owner || r.cancelled) continue;
        bool isRoutine = static_cast<bool>(r.handle);
        if ((isRoutine && routines) || (!isRoutine && calls)) FinishOrStop(i);
    }
}

void RoutineScheduler::ForgetOwner(Behaviour& owner) {
    for (uint32_t i = 0; i < records_.size() && owner.scheduled_ > 0; ++i) {
        Record& r = records_[i];
        if (!r.live || r.owner != &owner) continue;
        // Resume or Fire frees this one later. The owner is dropped and its count settled now, so
        // that Free does not touch an owner that may be gone by then.
        if (r.running) {
            r.cancelled = true;
            r.owner = nullptr;
            --owner.scheduled_;
        } else {
            Free(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    Entry e{handle.index, handle.generation};
    // A routine stopped from inside itself reads as not running at once, though its frame lives
    // until it next suspends.
    return Valid(e) && !records_[e.index].cancelled;
}

void RoutineScheduler::CancelCalls(Behaviour& owner, const MethodKey& key) {
    // Records made without a key hold the empty one, so an empty key would match calls it does not
    // mean.
    if (owner.scheduled_ == 0 || key.Empty()) return;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.live && r.owner == &owner && !r.cancelled && !r.handle && r.key == key) FinishOrStop(i);
    }
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, const MethodKey& key) const {
    for (const Record& r : records_)
        if (r.live && !r.cancelled && !r.handle && r.owner == &owner && !key.Empty() && r.key == key)
            return true;
    return false;
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
    for (const Record& r : records_)
        if (r.live && !r.cancelled && !r.handle && r.owner == &owner && r.name == name) return true;
    return false;
}

void RoutineScheduler::Drain(TimedQueue& queue, double now, int64_t frame) {
    deferred_.clear();
    while (!queue.empty() && queue.top().due <= now) {
        Timed t = queue.top();
        queue.pop();
        if (!Valid(t.entry)) continue;
        if (t.frame >= frame) {
            // Set aside until the loop ends: pushed back now, it would still be due and the loop
            // would never finish.
            deferred_.push_back(t);
            continue;
        }
        if (records_[t.entry.index].handle)
            Resume(t.entry.index);
        else
            Fire(t.entry.index);
    }
    for (const Timed& t : deferred_) queue.push(t);
}

void RoutineScheduler::ResumeDue(double gameTime, double realTime, int64_t frame) {
    gameNow_ = gameTime;
    realNow_ = realTime;
    frame_ = frame;
    scratch_.clear();
    // Swapped out first, so a routine that waits for the next frame again joins the fresh list
    // instead of the one being walked.
    scratch_.swap(nextFrame_);
    for (const Entry& e : scratch_) {
        if (!Valid(e)) continue;
        if (e.frame >= frame)
            nextFrame_.push_back(e);  // queued during this frame's Start or Update
        else
            Resume(e.index);
    }
    Drain(gameTimed_, gameTime, frame);
    Drain(realTimed_, realTime, frame);
    // Until waits: test each once; the ones added while testing wait for the next frame.
    const size_t count = until_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Entry e = until_[i];
        if (!Valid(e)) continue;
        const auto& pred = records_[e.index].until;
        if (e.frame >= frame || (pred && !pred())) {  // tested when queued this frame already
            // Kept entries slide down over resumed and stale ones. With three waiting, where the
            // second resumes and waits again, kept ends at 2 and count is 3; the erase removes
            // index 2 and leaves the first, the third and the new one.
            until_[kept++] = e;
            continue;
        }
        // Checked again because the predicate itself may have stopped the routine.
        if (Valid(e)) Resume(e.index);
    }
    // Entries appended during the loop sit after `count`; keep them.
    until_.erase(until_.begin() + static_cast<std::ptrdiff_t>(kept),
                 until_.begin() + static_cast<std::ptrdiff_t>(count));
}

void RoutineScheduler::ResumeEndOfFrame() {
    scratch_.clear();
    scratch_.swap(endOfFrame_);
    // Frame stamps are not compared here: waits queued earlier this frame are due now, while one
    // queued during the loop lands in the emptied list for the next call.
    for (const Entry& e : scratch_)
        if (Valid(e)) Resume(e.index);
}

void RoutineScheduler::ResumeFixedStep() {
    scratch_.clear();
    scratch_.swap(fixedStep_);
    for (const Entry& e : scratch_)
        if (Valid(e)) Resume(e.index);
}

void RoutineScheduler::Clear() {
    // The records stay in place with raised generations, so handles taken before Clear read as not
    // running instead of matching a later routine.
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].live) Free(i);
    nextFrame_.clear();
    endOfFrame_.clear();
    fixedStep_.clear();
    until_.clear();
    gameTimed_ = {};
    realTimed_ = {};
}

bool RoutineHandle::IsRunning() const {
    return RoutineScheduler::Get().IsRunning(*this);
}

// Runs while the exception is being handled, so the bare throw recovers its type. Returning sends
// the coroutine to its final suspend point: Resume sees it as done, and a waiting parent goes on
// as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("exception: unknown exception in a routine");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Release empties handle_, so this destroys only a coroutine that was never handed to the
    // scheduler.
    if (handle_) handle_.destroy();
}

namespace detail {
bool StartChildRoutine(uint32_t parent, Routine child) {
    return RoutineScheduler::Get().StartChild(parent, std::move(child));
}

void SuspendRoutine(uint32_t record, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineScheduler::Get().Suspend(record, kind, seconds, std::move(until));
}
}  // namespace detail

}  // namespace engine
