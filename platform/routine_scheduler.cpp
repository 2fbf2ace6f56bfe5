#include "platform/routine_scheduler.h"

#include "platform/script.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& entry : entries_) {
        if (entry.inUse && entry.coroutine) {
            entry.coroutine.destroy();
        }
    }
    entries_.clear();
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
    }
    Entry& entry = entries_[index];
    entry.coroutine = routine.Release();
    entry.owner = Ref<Script>(&owner);
    entry.inUse = true;
    entry.stopRequested = false;
    entry.released = false;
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
    return entry.inUse && entry.generation == routine.generation ? &entry : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    const Entry* entry = Lookup(routine);
    return entry != nullptr && !entry->stopRequested;
}

void RoutineScheduler::Resume(uint32_t index, uint64_t frame) {
    // entries_ may grow while the step runs (the routine starts others), so index, never hold a reference.
    Routine::Handle coroutine = entries_[index].coroutine;
    entries_[index].resuming = true;
    entries_[index].released = false;
    if (entries_[index].wait.kind == RoutineWait::Kind::Routine) {
        --routineWaiters_;
        entries_[index].wait.kind = RoutineWait::Kind::NextFrame;
    }
    coroutine.resume();
    Entry& entry = entries_[index];
    entry.resuming = false;
    if (entry.stopRequested) {
        // Stopped from inside its own step: the frame was left suspended at its next wait; end it here.
        Finish(index, frame, false);
        return;
    }
    if (coroutine.done()) {
        Finish(index, frame, true);
        return;
    }
    entry.waitFrame = frame;
    entry.elapsed = 0.0;
    // Kept beside the entry, so a step checks its waits without reaching into each routine's frame.
    entry.wait = coroutine.promise().wait;
    const RoutineWait& wait = entry.wait;
    if (wait.kind == RoutineWait::Kind::Routine) {
        ++routineWaiters_;
    }
    if (wait.kind == RoutineWait::Kind::Routine && !IsRunning(wait.routine)) {
        // The routine it waits for is already over: carry on now rather than a frame later.
        Resume(index, frame);
    }
}

void RoutineScheduler::Finish(uint32_t index, uint64_t frame, bool completed) {
    RoutineHandle finished = HandleOf(index);
    Free(index);
    // Most routines wait on time, not on each other: then no waiter needs looking for.
    for (uint32_t other = 0; routineWaiters_ > 0 && other < entries_.size(); ++other) {
        Entry& waiter = entries_[other];
        if (!IsLive(waiter) || waiter.resuming) {
            continue;
        }
        const RoutineWait& wait = waiter.wait;
        if (wait.kind != RoutineWait::Kind::Routine || !(wait.routine == finished)) {
            continue;
        }
        if (completed) {
            Resume(other, frame);
        } else {
            // A stop can come from anywhere, mid-hook; the waiter goes on at the next step instead.
            waiter.released = true;
        }
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& entry = entries_[index];
    if (entry.wait.kind == RoutineWait::Kind::Routine) {
        --routineWaiters_;
    }
    entry.wait = {};
    entry.coroutine.destroy();
    entry.coroutine = nullptr;
    entry.owner = nullptr;
    entry.inUse = false;
    entry.stopRequested = false;
    entry.generation = entry.generation == UINT32_MAX ? 1 : entry.generation + 1;
    freeEntries_.push_back(index);
    --running_;
}

void RoutineScheduler::Stop(RoutineHandle routine) {
    if (Lookup(routine) == nullptr) {
        return;
    }
    Entry& entry = entries_[routine.index];
    if (entry.stopRequested) {
        return;
    }
    entry.stopRequested = true;
    if (!entry.resuming) {
        Finish(routine.index, 0, false);
    }
}

void RoutineScheduler::StopAll(const Script& owner) {
    if (running_ == 0) {
        return;
    }
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].inUse && entries_[index].owner.Get() == &owner) {
            Stop(HandleOf(index));
        }
    }
}

// Inline: the step checks every waiting routine each frame, and a call per check is most of its cost.
[[gnu::always_inline]] inline bool RoutineScheduler::WaitIsOver(Entry& entry, uint64_t frame,
                                                                float scaledDeltaSeconds,
                                                                float realDeltaSeconds) {
    if (entry.released) {
        return true;
    }
    if (entry.waitFrame >= frame) {
        return false;  // began during this frame: time starts counting next frame
    }
    const RoutineWait& wait = entry.wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            entry.elapsed += wait.clock == Clock::Scaled ? scaledDeltaSeconds : realDeltaSeconds;
            return entry.elapsed >= wait.seconds - kWaitSlackSeconds;
        case RoutineWait::Kind::Routine:
            return !IsRunning(wait.routine);
    }
    return false;
}

void RoutineScheduler::Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds) {
    if (running_ == 0) {
        return;
    }
    // Routines started during the step join the list after `count` and wait for the next one.
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    for (uint32_t index = 0; index < count; ++index) {
        Entry& entry = entries_[index];
        if (!IsLive(entry) || entry.resuming) {
            continue;
        }
        if (WaitIsOver(entry, frame, scaledDeltaSeconds, realDeltaSeconds)) {
            Resume(index, frame);
        }
    }
}

}  // namespace platform
