#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

// Waits a routine can co_await. Each is its own type, so a wait says what it waits for.
struct WaitSeconds {
    double seconds;  // game time: stands still while the time scale is 0
};
struct WaitRealSeconds {
    double seconds;  // real time: runs on through a pause
};
struct WaitEndOfFrame {};  // after the after-update hooks, before the frame is drawn
struct WaitNextFrame {};   // the routine phase of the next frame

// A handle to a started routine; co_await it to wait until that routine has ended.
class RoutineRef {
  public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool running() const;
    const std::weak_ptr<RoutineState>& state() const { return m_state; }

  private:
    std::weak_ptr<RoutineState> m_state;
};

// A timed routine: a coroutine that the engine's scheduler resumes when its wait is over.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    bool valid() const { return bool(m_handle); }

  private:
    Handle m_handle;
};

// The scheduler's record of one routine. Shared so that waits and handles can outlive it
// safely; the coroutine frame itself is destroyed as soon as the routine ends or is stopped.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    ~RoutineState();
    Scheduler* scheduler = nullptr;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint64_t sequence = 0;   // start order: due routines resume in this order
    std::uint64_t waitToken = 0;  // bumped on every wait, so stale queue entries are skipped
    bool done = false;
    bool running = false;
    bool stopRequested = false;  // stopped while running: ends at its next wait
    std::exception_ptr error;
    std::vector<std::shared_ptr<RoutineState>> waiters;  // routines waiting for this one
};

namespace detail {
struct WaitAwaiter {
    enum class Kind { Game, Real, EndOfFrame, NextFrame, Routine };
    Kind kind;
    double seconds = 0;
    std::weak_ptr<RoutineState> other;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter operator co_await(WaitSeconds w) {
    return {detail::WaitAwaiter::Kind::Game, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(WaitRealSeconds w) {
    return {detail::WaitAwaiter::Kind::Real, w.seconds, {}};
}
inline detail::WaitAwaiter operator co_await(WaitEndOfFrame) {
    return {detail::WaitAwaiter::Kind::EndOfFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(WaitNextFrame) {
    return {detail::WaitAwaiter::Kind::NextFrame, 0, {}};
}
inline detail::WaitAwaiter operator co_await(const RoutineRef& r) {
    return {detail::WaitAwaiter::Kind::Routine, 0, r.state()};
}

}  // namespace engine
