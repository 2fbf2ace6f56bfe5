#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/entity.h"
#include "platform/routine.h"

namespace platform {

class Script;

// Runs the routines of every script. A routine belongs to the script that started it and never outlives
// it: the runtime stops a script's routines when its object is deactivated or destroyed.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine and runs its first step at once.
    RoutineHandle Start(Script& owner, Routine routine, uint64_t frame);
    void Stop(RoutineHandle routine);
    void StopAll(const Script& owner);
    bool IsRunning(RoutineHandle routine) const;
    size_t RunningCount() const { return running_; }
    // Ends every routine without resuming any: for tearing a run down.
    void Clear();

    // Resumes every routine whose wait has run out: waits begun in an earlier frame count this frame's time
    // on their own clock; a wait for one frame resumes in the next frame's step.
    void Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);

private:
    // A routine's state is kept in two tables by index: what each step reads of every routine, packed
    // small and side by side, and the rest, read only when it resumes, ends or is looked up.
    struct Wait {
        double elapsed = 0.0;   // seconds counted toward a timed wait
        double deadline = 0.0;  // a timed wait is over once elapsed reaches this (its seconds less the slack)
        uint64_t waitFrame = 0;  // the frame in which the current wait began
        // RoutineWait's kind and clock, a byte each
        uint8_t kind = static_cast<uint8_t>(RoutineWait::Kind::NextFrame);
        uint8_t clock = static_cast<uint8_t>(Clock::Scaled);
        bool inUse = false;
        bool stopRequested = false;
        bool resuming = false;  // its step is running right now (it may stop itself)
        bool released = false;  // what it waited on was stopped: resume at the next step
    };
    struct Entry {
        Routine::Handle coroutine;
        Ref<Script> owner;            // a handle, only ever compared: the owner stops its routines as it goes
        RoutineHandle waitedRoutine;  // for a wait on another routine
        uint32_t generation = 1;
    };

    static bool IsLive(const Wait& wait) { return wait.inUse && !wait.stopRequested; }
    // In use, not stopped, not resuming and not released: the four flags, next to each other, compared
    // as one word.
    static bool IsPlainlyWaiting(const Wait& wait) {
        static_assert(offsetof(Wait, stopRequested) == offsetof(Wait, inUse) + 1 &&
                      offsetof(Wait, resuming) == offsetof(Wait, inUse) + 2 &&
                      offsetof(Wait, released) == offsetof(Wait, inUse) + 3);
        static constexpr unsigned char kPlain[4] = {1, 0, 0, 0};
        return std::memcmp(&wait.inUse, kPlain, sizeof kPlain) == 0;
    }
    static bool WaitsForRoutine(const Wait& wait) {
        return wait.kind == static_cast<uint8_t>(RoutineWait::Kind::Routine);
    }
    RoutineHandle HandleOf(uint32_t index) const { return {index, entries_[index].generation}; }
    const Entry* Lookup(RoutineHandle routine) const;
    // Runs one step of the routine at `index`, then finishes it or records its next wait. Routines that
    // waited for it resume straight after, within the same call, as if it had called them.
    void Resume(uint32_t index, uint64_t frame);
    void Finish(uint32_t index, uint64_t frame, bool completed);
    void Free(uint32_t index);
    bool WaitIsOver(uint32_t index, uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);

    std::vector<Entry> entries_;
    std::vector<Wait> waits_;  // beside entries_, index for index
    std::vector<uint32_t> freeEntries_;
    size_t running_ = 0;
    size_t routineWaiters_ = 0;  // live entries whose wait is for another routine
};

}  // namespace platform
