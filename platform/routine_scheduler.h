#pragma once

#include <cstdint>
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
    struct Entry {
        Routine::Handle coroutine;
        Ref<Script> owner;  // a handle, only ever compared: the owner stops its routines as it goes
        uint32_t generation = 1;
        RoutineWait wait;        // what it waits for, copied from its frame at each suspension
        uint64_t waitFrame = 0;  // the frame in which the current wait began
        double elapsed = 0.0;    // seconds counted toward a timed wait
        bool inUse = false;
        bool resuming = false;  // its step is running right now (it may stop itself)
        bool stopRequested = false;
        bool released = false;  // what it waited on was stopped: resume at the next step
    };

    bool IsLive(const Entry& entry) const { return entry.inUse && !entry.stopRequested; }
    RoutineHandle HandleOf(uint32_t index) const { return {index, entries_[index].generation}; }
    const Entry* Lookup(RoutineHandle routine) const;
    // Runs one step of the routine at `index`, then finishes it or records its next wait. Routines that
    // waited for it resume straight after, within the same call, as if it had called them.
    void Resume(uint32_t index, uint64_t frame);
    void Finish(uint32_t index, uint64_t frame, bool completed);
    void Free(uint32_t index);
    bool WaitIsOver(Entry& entry, uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeEntries_;
    size_t running_ = 0;
    size_t routineWaiters_ = 0;  // live entries whose wait is for another routine
};

}  // namespace platform
