#pragma once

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

    // A routine's state is kept in three tables by index: what each step reads of every routine, packed
    // small and side by side; the coroutine to resume, for those that resume; and the rest, read only when
    // a routine ends, waits on another or is looked up.
    struct Wait {
        double elapsed = 0.0;   // seconds counted toward a timed wait
        double deadline = 0.0;  // a timed wait is over once elapsed reaches this (its seconds less the slack)
        uint64_t waitFrame = 0;  // the frame in which the current wait began
        // RoutineWait's kind and clock, a byte each
        uint8_t kind = static_cast<uint8_t>(RoutineWait::Kind::NextFrame);
        uint8_t clock = static_cast<uint8_t>(Clock::Scaled);
        bool inUse = false;
        bool stopRequested = false;
        bool resuming = false;   // its step is running right now (it may stop itself)
        bool released = false;   // what it waited on was stopped: resume at the next step
        uint8_t unused[2] = {};  // so that the eight bytes from kind on can be read as one word
    };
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
    // Kind, clock and the four flags as one word, and that word for a routine that plainly waits on time:
    // what the step compares first, since most routines sleep most frames.
    static uint64_t StateWord(const Wait& wait) {
        static_assert(offsetof(Wait, clock) == offsetof(Wait, kind) + 1 &&
                      offsetof(Wait, inUse) == offsetof(Wait, kind) + 2 &&
                      offsetof(Wait, unused) == offsetof(Wait, kind) + 6 &&
                      sizeof(Wait) >= offsetof(Wait, kind) + 8);
        uint64_t word;
        std::memcpy(&word, &wait.kind, sizeof word);
        return word;
    }
    static uint64_t SleeperWord(Clock clock) {
        Wait sleeper;
        sleeper.kind = static_cast<uint8_t>(RoutineWait::Kind::Seconds);
        sleeper.clock = static_cast<uint8_t>(clock);
        sleeper.inUse = true;
        return StateWord(sleeper);
    }
    static bool WaitsForRoutine(const Wait& wait) {
        return wait.kind == static_cast<uint8_t>(RoutineWait::Kind::Routine);
    }
    RoutineHandle HandleOf(uint32_t index) const { return {index, entries_[index].generation}; }
    const Entry* Lookup(RoutineHandle routine) const;
    // Runs one step of the routine at `index`, then finishes it or records its next wait. Routines that
    // waited for it resume straight after, within the same call, as if it had called them.
    void Resume(uint32_t index, uint64_t frame);
    inline void ResumeStep(uint32_t index, uint64_t frame);
    void AfterUnusualStep(uint32_t index, uint64_t frame);
    // How a routine ended: it ran to its end, or was stopped before.
    enum class Ending { Stopped, Completed };
    void Finish(uint32_t index, uint64_t frame, Ending ending);
    void Free(uint32_t index);
    bool WaitIsOver(uint32_t index, uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds);

    void LinkToOwner(uint32_t index, uint32_t ownerSlot);
    void UnlinkFromOwner(uint32_t index);
    void LinkToWaited(uint32_t index, uint32_t waited);
    // Ends a wait on another routine: off that one's list, and one waiter fewer.
    void EndRoutineWait(uint32_t index);
    // Lays the indices of a list, in ascending order, on top of scratch_ and returns where they begin. A
    // nested call lays its own above and takes them off again before the caller reads on, so callers read
    // theirs by position, never by reference, and cut the scratch back to the start when done.
    size_t GatherSorted(uint32_t head, Links Entry::*links);

    std::vector<Entry> entries_;
    std::vector<Wait> waits_;                  // beside entries_, index for index
    std::vector<Routine::Handle> coroutines_;  // likewise
    std::vector<uint32_t> freeEntries_;
    std::vector<uint32_t> ownerHeads_;  // by the owner's slot index: its first routine, or kNone
    std::vector<uint32_t> scratch_;
    size_t running_ = 0;
    size_t routineWaiters_ = 0;  // live entries whose wait is for another routine
};

}  // namespace platform
