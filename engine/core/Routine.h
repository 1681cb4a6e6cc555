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

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation;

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

}  // namespace engine
