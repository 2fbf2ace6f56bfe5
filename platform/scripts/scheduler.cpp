/*
 * Passes the frame's step and an owner's end on to delayed calls and routines; only routines also
 * receive real time.
 */
#include "platform/scripts/scheduler.h"

namespace platform {

void Scheduler::Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds) {
    calls_.Step(frame, scaledDeltaSeconds);
    routines_.Step(frame, scaledDeltaSeconds, realDeltaSeconds);
}

void Scheduler::ForgetOwner(const Script& owner) {
    routines_.StopAll(owner);
    calls_.CancelAll(owner);
}

}  // namespace platform
