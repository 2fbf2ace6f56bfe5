#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/routine.h"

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
    // Costs what the owner's own routines cost, however many other scripts have routines.
    void StopAll(const Script& owner);
    bool IsRunning(RoutineHandle routine) const;
    size_t RunningCount() const { return running_; }
    // Ends every routine without resuming any: for tearing a run down.
    void Clear();

    // Resumes every routine whose wait has run out: waits begun in an earlier frame count this frame's time
    // on their own clock; a wait for one frame resumes in the next frame's step.
    void Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    using State = RoutineRecord::State;

    // A routine's state is kept in three tables by index: its record, what each step reads of every
    // routine, packed small and side by side, and written by the routine's own awaiters; the coroutine to
    // resume, for those that resume; and the rest, read only when a routine ends, waits on another or is
    // looked up. Timed waits keep the clock's reading at their start, so a step only compares, and writes
    // nothing for a routine that is not due.

    // Links of one list threaded through the entries by index.
    struct Links {
        uint32_t previous = kNone;
        uint32_t next = kNone;
    };
    struct Entry {
        Ref<Script> owner;            // a handle, only ever compared: the owner stops its routines as it goes
        RoutineHandle waitedRoutine;  // for a wait on another routine
        uint32_t generation = 1;
        uint32_t ownerSlot = 0;  // the owner's slot index, where its list is headed
        // Every routine is on its owner's list, headed in ownerHeads_ at the owner's slot index, so that
        // stopping one script's routines does not look at anybody else's.
        Links ofOwner;
        // A routine waiting on another is on the list of that one's index, headed at waiters; the list
        // belongs to the index, across the generations that use it, and a routine's wait tells whose it is.
        Links ofWaited;
        uint32_t waiters = kNone;
    };
    // State and flags as one number: what the step compares first.
    static uint16_t Key(const RoutineRecord& record) {
        static_assert(offsetof(RoutineRecord, flags) == offsetof(RoutineRecord, state) + 1);
        uint16_t key;
        std::memcpy(&key, &record.state, sizeof key);
        return key;
    }
    static constexpr uint16_t KeyOf(State state, uint8_t flags = 0) {
        return std::endian::native == std::endian::little
                   ? static_cast<uint16_t>(static_cast<uint16_t>(state) | flags << 8)
                   : static_cast<uint16_t>(static_cast<uint16_t>(state) << 8 | flags);
    }
    static bool InUse(const RoutineRecord& record) { return record.state != State::Free; }
    static bool IsLive(const RoutineRecord& record) {
        return InUse(record) && (record.flags & RoutineRecord::kStopRequested) == 0;
    }
    static bool IsTimed(State state) { return state == State::ScaledSeconds || state == State::RealSeconds; }

    RoutineHandle HandleOf(uint32_t index) const { return {index, entries_[index].generation}; }
    const Entry* Lookup(RoutineHandle routine) const;
    // Runs one step of the routine at `index`, then finishes it or records its next wait. Routines that
    // waited for it resume straight after, within the same call, as if it had called them.
    void Resume(uint32_t index, uint64_t frame);
    inline void ResumeStep(uint32_t index, uint64_t frame);
    inline void ResumeNextFrame(RoutineRecord& record, uint32_t index, uint64_t frame);
    void AfterUnusualStep(uint32_t index, uint64_t frame);
    // The step left the routine waiting on time: its count starts now, or at this frame's step.
    void BeginTimedWait(uint32_t index, uint64_t frame);
    // What a step does for a routine other than plainly waiting on time or for the next frame.
    void StepUnusual(uint32_t index, uint64_t frame);
    void Finish(uint32_t index, uint64_t frame, bool completed);
    void Free(uint32_t index);
    // Makes room for one more routine; if the records move, each routine's awaiters are told where.
    uint32_t NewIndex();

    void LinkToOwner(uint32_t index, uint32_t ownerSlot);
    void UnlinkFromOwner(uint32_t index);
    void LinkToWaited(uint32_t index, uint32_t waited);
    // Ends a wait on another routine: off that one's list, and one waiter fewer.
    void EndRoutineWait(uint32_t index);
    // Lays the indices of a list, in ascending order, on top of scratch_ and returns where they begin. A
    // nested call lays its own above and takes them off again before the caller reads on, so callers read
    // theirs by position, never by reference, and cut the scratch back to the start when done.
    size_t GatherSorted(uint32_t head, Links Entry::*links);

    std::vector<RoutineRecord> records_;
    std::vector<Routine::Handle> coroutines_;  // beside records_, index for index
    std::vector<Entry> entries_;               // likewise
    std::vector<uint32_t> freeEntries_;
    std::vector<uint32_t> ownerHeads_;  // by the owner's slot index: its first routine, or kNone
    std::vector<uint32_t> scratch_;
    // Each clock's reading: the seconds it has counted over every step so far.
    double clocks_[2] = {0.0, 0.0};
    double clocksBefore_[2] = {0.0, 0.0};  // the readings before the latest step
    uint64_t steppedFrame_ = 0;            // the frame of the latest step
    size_t running_ = 0;
    size_t routineWaiters_ = 0;       // live entries whose wait is for another routine
    size_t stoppedWhileRunning_ = 0;  // routines stopped during their own step, which is still running
};

}  // namespace platform
