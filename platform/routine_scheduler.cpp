#include "platform/routine_scheduler.h"

#include "platform/script.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        if (waits_[index].inUse && entries_[index].coroutine) {
            entries_[index].coroutine.destroy();
        }
    }
    entries_.clear();
    waits_.clear();
    freeEntries_.clear();
    running_ = 0;
    routineWaiters_ = 0;
}

RoutineHandle RoutineScheduler::Start(Script& owner, Routine routine, uint64_t frame) {
    uint32_t index;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        waits_.emplace_back();
    }
    Entry& entry = entries_[index];
    entry.coroutine = routine.Release();
    entry.owner = Ref<Script>(&owner);
    Wait& wait = waits_[index];
    wait.inUse = true;
    wait.stopRequested = false;
    wait.released = false;
    ++running_;
    RoutineHandle handle = HandleOf(index);
    Resume(index, frame);
    return handle;
}

const RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle routine) const {
    if (routine.index >= entries_.size()) {
        return nullptr;
    }
    const Entry& entry = entries_[routine.index];
    return waits_[routine.index].inUse && entry.generation == routine.generation ? &entry : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    return Lookup(routine) != nullptr && !waits_[routine.index].stopRequested;
}

void RoutineScheduler::Resume(uint32_t index, uint64_t frame) {
    // The tables may grow while the step runs (the routine starts others), so index, never hold a reference.
    Routine::Handle coroutine = entries_[index].coroutine;
    waits_[index].resuming = true;
    waits_[index].released = false;
    if (WaitsForRoutine(waits_[index])) {
        --routineWaiters_;
        waits_[index].kind = static_cast<uint8_t>(RoutineWait::Kind::NextFrame);
    }
    coroutine.resume();
    Wait& wait = waits_[index];
    wait.resuming = false;
    if (wait.stopRequested) {
        // Stopped from inside its own step: the frame was left suspended at its next wait; end it here.
        Finish(index, frame, false);
        return;
    }
    if (coroutine.done()) {
        Finish(index, frame, true);
        return;
    }
    wait.waitFrame = frame;
    wait.elapsed = 0.0;
    // Kept beside the entry, so a step checks its waits without reaching into each routine's frame.
    const RoutineWait& next = coroutine.promise().wait;
    wait.kind = static_cast<uint8_t>(next.kind);
    wait.clock = static_cast<uint8_t>(next.clock);
    wait.deadline = next.seconds - kWaitSlackSeconds;
    if (next.kind == RoutineWait::Kind::Routine) {
        entries_[index].waitedRoutine = next.routine;
        ++routineWaiters_;
        if (!IsRunning(next.routine)) {
            // The routine it waits for is already over: carry on now rather than a frame later.
            Resume(index, frame);
        }
    }
}

void RoutineScheduler::Finish(uint32_t index, uint64_t frame, bool completed) {
    RoutineHandle finished = HandleOf(index);
    Free(index);
    // Most routines wait on time, not on each other: then no waiter needs looking for.
    for (uint32_t other = 0; routineWaiters_ > 0 && other < entries_.size(); ++other) {
        const Wait& waiter = waits_[other];
        if (!IsLive(waiter) || waiter.resuming) {
            continue;
        }
        if (!WaitsForRoutine(waiter) || !(entries_[other].waitedRoutine == finished)) {
            continue;
        }
        if (completed) {
            Resume(other, frame);
        } else {
            // A stop can come from anywhere, mid-hook; the waiter goes on at the next step instead.
            waits_[other].released = true;
        }
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& entry = entries_[index];
    Wait& wait = waits_[index];
    if (WaitsForRoutine(wait)) {
        --routineWaiters_;
    }
    wait = {};
    entry.waitedRoutine = {};
    entry.coroutine.destroy();
    entry.coroutine = nullptr;
    entry.owner = nullptr;
    entry.generation = entry.generation == UINT32_MAX ? 1 : entry.generation + 1;
    freeEntries_.push_back(index);
    --running_;
}

void RoutineScheduler::Stop(RoutineHandle routine) {
    if (Lookup(routine) == nullptr) {
        return;
    }
    Wait& wait = waits_[routine.index];
    if (wait.stopRequested) {
        return;
    }
    wait.stopRequested = true;
    if (!wait.resuming) {
        Finish(routine.index, 0, false);
    }
}

void RoutineScheduler::StopAll(const Script& owner) {
    if (running_ == 0) {
        return;
    }
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        if (waits_[index].inUse && entries_[index].owner.Get() == &owner) {
            Stop(HandleOf(index));
        }
    }
}

// Inline: the step checks every waiting routine each frame, and a call per check is most of its cost.
[[gnu::always_inline]] inline bool RoutineScheduler::WaitIsOver(uint32_t index, uint64_t frame,
                                                                float scaledDeltaSeconds,
                                                                float realDeltaSeconds) {
    Wait& wait = waits_[index];
    if (wait.released) {
        return true;
    }
    if (wait.waitFrame >= frame) {
        return false;  // began during this frame: time starts counting next frame
    }
    switch (static_cast<RoutineWait::Kind>(wait.kind)) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            wait.elapsed +=
                static_cast<Clock>(wait.clock) == Clock::Scaled ? scaledDeltaSeconds : realDeltaSeconds;
            return wait.elapsed >= wait.deadline;
        case RoutineWait::Kind::Routine:
            return !IsRunning(entries_[index].waitedRoutine);
    }
    return false;
}

void RoutineScheduler::Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds) {
    if (running_ == 0) {
        return;
    }
    // Routines started during the step join the tables after `count` and wait for the next one.
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    for (uint32_t index = 0; index < count; ++index) {
        Wait& wait = waits_[index];
        if (IsPlainlyWaiting(wait)) {
            // Most routines: live, not released, counting seconds or waiting for the next frame.
            if (wait.waitFrame >= frame) {
                continue;
            }
            if (wait.kind == static_cast<uint8_t>(RoutineWait::Kind::Seconds)) {
                wait.elapsed +=
                    wait.clock == static_cast<uint8_t>(Clock::Scaled) ? scaledDeltaSeconds : realDeltaSeconds;
                if (wait.elapsed < wait.deadline) {
                    continue;
                }
            } else if (wait.kind != static_cast<uint8_t>(RoutineWait::Kind::NextFrame)) {
                if (!WaitIsOver(index, frame, scaledDeltaSeconds, realDeltaSeconds)) {
                    continue;
                }
            }
            Resume(index, frame);
            continue;
        }
        if (!IsLive(wait) || wait.resuming) {
            continue;
        }
        if (WaitIsOver(index, frame, scaledDeltaSeconds, realDeltaSeconds)) {
            Resume(index, frame);
        }
    }
}

}  // namespace platform
