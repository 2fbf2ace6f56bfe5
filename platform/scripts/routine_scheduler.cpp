#include "platform/scripts/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/scripts/script.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        if (waits_[index].inUse && coroutines_[index]) {
            coroutines_[index].destroy();
        }
    }
    entries_.clear();
    waits_.clear();
    coroutines_.clear();
    freeEntries_.clear();
    ownerHeads_.clear();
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
        coroutines_.emplace_back();
    }
    Entry& entry = entries_[index];
    coroutines_[index] = routine.Release();
    entry.owner = Ref<Script>(&owner);
    LinkToOwner(index, owner.Id().index);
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

// The step of a routine as most go: it resumes, runs to its next wait on time or on the next frame, and the
// wait is noted. Inline into the frame's step, where that is the work of nearly every routine.
[[gnu::always_inline]] inline void RoutineScheduler::ResumeStep(uint32_t index, uint64_t frame) {
    // The tables may grow while the step runs (the routine starts others), so index, never hold a reference
    // across the resume.
    Routine::Handle coroutine = coroutines_[index];
    {
        Wait& before = waits_[index];
        if (WaitsForRoutine(before)) [[unlikely]] {
            EndRoutineWait(index);
            before.kind = static_cast<uint8_t>(RoutineWait::Kind::NextFrame);
        }
        before.resuming = true;
        before.released = false;
    }
    coroutine.resume();
    Wait& wait = waits_[index];
    wait.resuming = false;
    const RoutineWait& next = coroutine.promise().wait;
    if (wait.stopRequested || coroutine.done() || next.kind == RoutineWait::Kind::Routine) [[unlikely]] {
        AfterUnusualStep(index, frame);
        return;
    }
    // Kept beside the entry, so a step checks its waits without reaching into each routine's frame.
    wait.waitFrame = frame;
    wait.kind = static_cast<uint8_t>(next.kind);
    if (next.kind == RoutineWait::Kind::Seconds) {
        wait.elapsed = 0.0;
        wait.clock = static_cast<uint8_t>(next.clock);
        wait.deadline = next.seconds - kWaitSlackSeconds;
    }
}

void RoutineScheduler::Resume(uint32_t index, uint64_t frame) {
    ResumeStep(index, frame);
}

// The step stopped the routine, ended it, or left it waiting on another routine.
void RoutineScheduler::AfterUnusualStep(uint32_t index, uint64_t frame) {
    Routine::Handle coroutine = coroutines_[index];
    Wait& wait = waits_[index];
    if (wait.stopRequested) {
        // Stopped from inside its own step: the frame was left suspended at its next wait; end it here.
        Finish(index, frame, Ending::Stopped);
        return;
    }
    if (coroutine.done()) {
        Finish(index, frame, Ending::Completed);
        return;
    }
    const RoutineWait& next = coroutine.promise().wait;
    wait.waitFrame = frame;
    wait.elapsed = 0.0;
    wait.clock = static_cast<uint8_t>(next.clock);
    wait.deadline = next.seconds - kWaitSlackSeconds;
    entries_[index].waitedRoutine = next.routine;
    if (!IsRunning(next.routine)) {
        // The routine it waits for is already over: carry on now rather than a frame later.
        wait.kind = static_cast<uint8_t>(RoutineWait::Kind::NextFrame);
        Resume(index, frame);
        return;
    }
    wait.kind = static_cast<uint8_t>(RoutineWait::Kind::Routine);
    LinkToWaited(index, next.routine.index);
    ++routineWaiters_;
}

void RoutineScheduler::Finish(uint32_t index, uint64_t frame, Ending ending) {
    RoutineHandle finished = HandleOf(index);
    Free(index);
    // Most routines wait on time, not on each other: then no waiter needs looking for.
    if (routineWaiters_ == 0 || entries_[index].waiters == kNone) {
        return;
    }
    // The waiters in the order of their indices, as a pass over the whole table would meet them.
    const size_t base = GatherSorted(entries_[index].waiters, &Entry::ofWaited);
    const size_t end = scratch_.size();
    for (size_t place = base; routineWaiters_ > 0 && place < end; ++place) {
        const uint32_t other = scratch_[place];
        const Wait& waiter = waits_[other];
        if (!IsLive(waiter) || waiter.resuming) {
            continue;
        }
        if (!WaitsForRoutine(waiter) || !(entries_[other].waitedRoutine == finished)) {
            continue;
        }
        if (ending == Ending::Completed) {
            Resume(other, frame);
        } else {
            // A stop can come from anywhere, mid-hook; the waiter goes on at the next step instead.
            waits_[other].released = true;
        }
    }
    scratch_.resize(base);
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& entry = entries_[index];
    Wait& wait = waits_[index];
    if (WaitsForRoutine(wait)) {
        EndRoutineWait(index);
    }
    UnlinkFromOwner(index);
    wait = {};
    entry.waitedRoutine = {};
    Routine::Handle coroutine = std::exchange(coroutines_[index], nullptr);
    coroutine.destroy();
    // The frame's destruction may have started routines and grown the table: look the entry up again.
    Entry& freed = entries_[index];
    freed.owner = nullptr;
    freed.generation = freed.generation == UINT32_MAX ? 1 : freed.generation + 1;
    freeEntries_.push_back(index);
    --running_;
}

void RoutineScheduler::LinkToOwner(uint32_t index, uint32_t ownerSlot) {
    if (ownerSlot >= ownerHeads_.size()) {
        ownerHeads_.resize(static_cast<size_t>(ownerSlot) + 1, kNone);
    }
    Entry& entry = entries_[index];
    entry.ownerSlot = ownerSlot;
    entry.ofOwner = {kNone, ownerHeads_[ownerSlot]};
    if (entry.ofOwner.next != kNone) {
        entries_[entry.ofOwner.next].ofOwner.previous = index;
    }
    ownerHeads_[ownerSlot] = index;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t index) {
    Entry& entry = entries_[index];
    const Links links = entry.ofOwner;
    if (links.previous != kNone) {
        entries_[links.previous].ofOwner.next = links.next;
    } else {
        ownerHeads_[entry.ownerSlot] = links.next;
    }
    if (links.next != kNone) {
        entries_[links.next].ofOwner.previous = links.previous;
    }
    entry.ofOwner = {};
}

void RoutineScheduler::LinkToWaited(uint32_t index, uint32_t waited) {
    Entry& entry = entries_[index];
    entry.ofWaited = {kNone, entries_[waited].waiters};
    if (entry.ofWaited.next != kNone) {
        entries_[entry.ofWaited.next].ofWaited.previous = index;
    }
    entries_[waited].waiters = index;
}

void RoutineScheduler::EndRoutineWait(uint32_t index) {
    Entry& entry = entries_[index];
    const Links links = entry.ofWaited;
    if (links.previous != kNone) {
        entries_[links.previous].ofWaited.next = links.next;
    } else {
        entries_[entry.waitedRoutine.index].waiters = links.next;
    }
    if (links.next != kNone) {
        entries_[links.next].ofWaited.previous = links.previous;
    }
    entry.ofWaited = {};
    --routineWaiters_;
}

size_t RoutineScheduler::GatherSorted(uint32_t head, Links Entry::*links) {
    const size_t base = scratch_.size();
    for (uint32_t index = head; index != kNone; index = (entries_[index].*links).next) {
        scratch_.push_back(index);
    }
    if (scratch_.size() - base > 1) {
        std::sort(scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end());
    }
    return base;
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
        Finish(routine.index, 0, Ending::Stopped);
    }
}

void RoutineScheduler::StopAll(const Script& owner) {
    const uint32_t ownerSlot = owner.Id().index;
    if (running_ == 0 || ownerSlot >= ownerHeads_.size() || ownerHeads_[ownerSlot] == kNone) {
        return;
    }
    // In the order of their indices, as a pass over the whole table would stop them. A list may also
    // hold routines of an earlier holder of the slot: the owner check passes them by.
    const size_t base = GatherSorted(ownerHeads_[ownerSlot], &Entry::ofOwner);
    const size_t end = scratch_.size();
    for (size_t place = base; place < end; ++place) {
        const uint32_t index = scratch_[place];
        if (waits_[index].inUse && entries_[index].owner.Get() == &owner) {
            Stop(HandleOf(index));
        }
    }
    scratch_.resize(base);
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
    const uint64_t scaledSleeper = SleeperWord(Clock::Scaled);
    const uint64_t realSleeper = SleeperWord(Clock::Real);
    const double scaledDelta = scaledDeltaSeconds;
    const double realDelta = realDeltaSeconds;
    // Routines started during the step join the tables after `count` and wait for the next one.
    const uint32_t count = static_cast<uint32_t>(entries_.size());
    for (uint32_t index = 0; index < count; ++index) {
        Wait& wait = waits_[index];
        const uint64_t state = StateWord(wait);
        // Most routines: live, not released, counting seconds on one clock or the other.
        if (state == scaledSleeper || state == realSleeper) {
            if (wait.waitFrame >= frame) {
                continue;  // began during this frame: time starts counting next frame
            }
            wait.elapsed += state == scaledSleeper ? scaledDelta : realDelta;
            if (wait.elapsed >= wait.deadline) {
                ResumeStep(index, frame);
            }
            continue;
        }
        if (IsPlainlyWaiting(wait)) {
            // Then those waiting for the next frame, or on another routine.
            if (wait.waitFrame >= frame) {
                continue;
            }
            if (wait.kind != static_cast<uint8_t>(RoutineWait::Kind::NextFrame) &&
                !WaitIsOver(index, frame, scaledDeltaSeconds, realDeltaSeconds)) {
                continue;
            }
            ResumeStep(index, frame);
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
