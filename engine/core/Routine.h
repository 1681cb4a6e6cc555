#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop. A routine runs
// synchronously up to its first wait; it ends when it returns, when it is stopped, or when its
// object is deactivated or destroyed (disabling only the behaviour does not end it).
//
//   engine::Routine Blink(Light& l) {
//       l.SetEnabled(false);
//       co_await engine::Seconds{0.5f};        // game time: stretched by the time scale
//       co_await engine::RealSeconds{0.02f};   // real time
//       co_await engine::Until{[&] { return ready; }};
//       l.SetEnabled(true);
//   }
//   StartRoutine(Blink(light), "Blink");
//
// A routine written as a lambda is started by passing the lambda itself, so it stays alive as long as
// its routine (a lambda called on the spot is gone after that line, and so are its captures):
//   StartRoutine([this, shots]() -> engine::Routine {
//       for (int i = 0; i < shots; ++i) { Fire(); co_await engine::Seconds{0.1f}; }
//   });
// Awaiting another routine runs it as a child on the same owner and resumes when it has ended:
//   co_await Reload();   // Reload() returns an engine::Routine

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/StdCompat.h"

namespace engine {

class AsyncOperation;

// Identifies a member function (`&Zombie::Groan`) as a scheduled call, so it can be cancelled by the same
// pointer. All zero: none.
struct MethodKey {
    unsigned char bytes[16] = {};
    template <class M>
    static MethodKey Of(M method) {
        static_assert(sizeof(M) <= sizeof(bytes), "member function pointer larger than expected");
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        return key;
    }
    bool Empty() const { return *this == MethodKey{}; }
    friend bool operator==(const MethodKey&, const MethodKey&) = default;
};

// Names a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine {
public:
    struct promise_type {
        uint32_t record = 0;  // the scheduler's record for this routine
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a per-thread free list of a few sizes: a routine started on every shot or
        // hit reuses the frame of one that ended, so a warm frame loop allocates nothing for them.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine to the caller (the scheduler); the Routine object no longer owns it.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Until, EndOfFrame, FixedStep };
// Registers the waiting routine with the scheduler.
void SuspendRoutine(uint32_t record, WaitKind kind, double seconds, std::function<bool()> until);
}  // namespace detail

// Waits one frame (resumes in the next frame's routine phase).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Waits seconds of game time (scaled). A wait of 0 resumes on the next frame.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::GameTime, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Waits seconds of real time, whatever the time scale.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::RealTime, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Tested at once; if false, tested again once per frame in the routine phase until true.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

// Resumes after the late calls of this frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::EndOfFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendRoutine(h.promise().record, detail::WaitKind::FixedStep, 0, {});
    }
    void await_resume() const noexcept {}
};

// co_await handle: waits until another routine has ended.
inline Until operator co_await(RoutineHandle h) {
    return Until{[h] { return !h.IsRunning(); }};
}

namespace detail {
// Starts `child` on the owner of the routine `parent` and links the two. False when the child ended
// at once (the parent goes on without waiting).
bool StartChildRoutine(uint32_t parent, Routine child);
}  // namespace detail

// co_await SomeRoutine(): runs it as a child on the same owner (at once, up to its first wait) and resumes
// right after it ends, in the same frame phase. Stopping either one stops both.
struct ChildRoutine {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        return detail::StartChildRoutine(h.promise().record, std::move(child));
    }
    void await_resume() const noexcept {}
};
inline ChildRoutine operator co_await(Routine&& child) {
    return ChildRoutine{std::move(child)};
}

}  // namespace engine
