#pragma once

#include <cstdint>

#include "platform/scripts/delayed_calls.h"
#include "platform/scripts/routine_scheduler.h"

namespace platform {

class Script;

// What scripts asked to run later: delayed calls by name and routines. Both hold their owners as handles,
// and both end with their owner.
class Scheduler {
public:
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }

    // Runs what falls due this frame: the delayed calls first, then the routines, so a routine that waits
    // on what a delayed call sets sees it in the same frame.
    void Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);
    // The script is being destroyed: its routines stop and its delayed calls are dropped.
    void ForgetOwner(const Script& owner);
    // Ends every routine without resuming any: for tearing a run down, before any script is freed.
    void Clear() { routines_.Clear(); }

private:
    RoutineScheduler routines_;
    DelayedCalls calls_;
};

}  // namespace platform
