#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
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

class Script;
class RoutineFramePool;
// The run's pool of routine frames, or none for a script not yet in a run.
RoutineFramePool* RoutineFramesOf(const Script& owner);
void* AllocateRoutineFrame(RoutineFramePool* pool, std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

// A routine's place in the scheduler's table: what its awaiters write as it suspends, so the scheduler
// finds the next wait where it checks it, with no look into the routine's frame.
struct RoutineRecord {
    enum class State : uint8_t { Free, Running, Ended, NextFrame, Routine, ScaledSeconds, RealSeconds };
    static constexpr uint8_t kStopRequested = 1;
    static constexpr uint8_t kReleased = 2;  // what it waited on was stopped: resume at the next step
    // A timed wait begun before its frame's step: `frame` holds that frame until the step reads its clock.
    static constexpr uint8_t kStartsAtStep = 4;

    State state = State::Free;
    uint8_t flags = 0;
    uint8_t unused[6] = {};
    // A wait on a frame or on a routine: the frame it began in. A timed wait: its clock's reading when it
    // began to count.
    union {
        uint64_t frame = 0;
        double start;
    };
    // A timed wait is over once its clock has gone this far past the start: its seconds less the slack.
    double deadline = 0.0;
};

// A resumable routine: a coroutine method of a script that returns Routine and suspends with
// `co_await WaitSeconds(...)`, `co_await NextFrame()` or `co_await handle` (a routine it started).
// Move-only; a Routine that is never started is destroyed with it, having run nothing.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        // Until the scheduler takes it, a routine's awaiters write here: only a routine resumed by hand
        // (a benchmark's floor) ever does.
        static inline RoutineRecord unscheduled;

        RoutineRecord* record = &unscheduled;
        RoutineHandle waited;  // for a wait on another routine

        // A script's routine frame comes from its run's pool; any other from the general allocator.
        template <typename Owner, typename... Arguments>
        requires std::is_convertible_v<Owner*, const Script*>
        static void* operator new(std::size_t size, Owner& owner, Arguments&...) {
            return AllocateRoutineFrame(RoutineFramesOf(owner), size);
        }
        static void* operator new(std::size_t size) { return AllocateRoutineFrame(nullptr, size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at birth so that the scheduler, not the caller, runs the first step: it must know the
        // routine before any wait inside that step is recorded.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept suspended at the end so the scheduler sees the end and destroys the frame itself.
        auto final_suspend() noexcept {
            struct Ending {
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> routine) const noexcept {
                    routine.promise().record->state = RoutineRecord::State::Ended;
                }
                void await_resume() const noexcept {}
            };
            return Ending{};
        }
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

// Awaitables. Each only records the wait; the scheduler decides when to resume.
struct WaitSeconds {
    Clock clock;
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        RoutineRecord& record = *routine.promise().record;
        record.state =
            clock == Clock::Scaled ? RoutineRecord::State::ScaledSeconds : RoutineRecord::State::RealSeconds;
        record.deadline = static_cast<double>(seconds) - kWaitSlackSeconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        routine.promise().record->state = RoutineRecord::State::NextFrame;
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
            routine.promise().waited = handle;
            routine.promise().record->state = RoutineRecord::State::Routine;
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{handle};
}

}  // namespace platform
