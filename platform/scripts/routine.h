#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

// Slack on every timed wait, in seconds. Frame times are floats, so three frames of 0.1 s add up to a
// hair under 0.3 s; without slack a 0.3 s wait would take a fourth frame. Far below one frame at any rate.
inline constexpr double kWaitSlackSeconds = 1e-5;

// Which time a wait counts: scaled time stands still at time scale 0, real time always runs.
enum class Clock { Scaled, Real };

// Names one routine started by a script. Reads as finished once the routine has ended or been stopped,
// and stays safe to hold after that.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no routine
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a suspended routine waits for; the scheduler reads it after each step.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, Routine };
    Kind kind = Kind::NextFrame;
    Clock clock = Clock::Scaled;
    double seconds = 0.0;
    RoutineHandle routine;
};

// A resumable routine: a coroutine method of a script that returns Routine and suspends with
// `co_await WaitSeconds(...)`, `co_await NextFrame()` or `co_await handle` (a routine it started).
// Move-only; a Routine that is never started is destroyed with it, having run nothing.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at birth so that the scheduler, not the caller, runs the first step: it must know the
        // routine before any wait inside that step is recorded.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept suspended at the end so the scheduler sees done() and destroys the frame itself.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Scripts never throw; an exception escaping a routine is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler, which owns it from then on.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }

    Handle handle_;
};

// Awaitables. Each only records the wait in the promise; the scheduler decides when to resume.
struct WaitSeconds {
    Clock clock;
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        routine.promise().wait = {RoutineWait::Kind::Seconds, clock, seconds, {}};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        routine.promise().wait = {RoutineWait::Kind::NextFrame, Clock::Scaled, 0.0, {}};
    }
    void await_resume() const noexcept {}
};

// `co_await handle` waits for the end of a routine the script started. A routine that is already over, or
// is stopped while waited on, releases the waiter: nothing ever hangs on a routine that will not finish.
inline auto operator co_await(RoutineHandle handle) noexcept {
    struct Awaiter {
        RoutineHandle handle;
        bool await_ready() const noexcept { return handle.generation == 0; }
        void await_suspend(Routine::Handle routine) const noexcept {
            routine.promise().wait = {RoutineWait::Kind::Routine, Clock::Scaled, 0.0, handle};
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{handle};
}

}  // namespace platform
