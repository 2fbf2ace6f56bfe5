#include "platform/scripts/routine_scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/scripts/script.h"

namespace platform {

namespace {

int ClockIndex(RoutineRecord::State timed) {
    return timed == RoutineRecord::State::ScaledSeconds ? 0 : 1;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (uint32_t index = 0; index < records_.size(); ++index) {
        if (InUse(records_[index]) && coroutines_[index]) {
            records_[index] = {};
            std::exchange(coroutines_[index], nullptr).destroy();
        }
    }
    records_.clear();
    coroutines_.clear();
    entries_.clear();
    freeEntries_.clear();
    ownerHeads_.clear();
    running_ = 0;
    routineWaiters_ = 0;
    stoppedWhileRunning_ = 0;
}

uint32_t RoutineScheduler::NewIndex() {
    if (!freeEntries_.empty()) {
        const uint32_t index = freeEntries_.back();
        freeEntries_.pop_back();
        return index;
    }
    const RoutineRecord* before = records_.data();
    const auto index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
    coroutines_.emplace_back();
    entries_.emplace_back();
    if (records_.data() != before) {
        for (uint32_t other = 0; other < index; ++other) {
            if (InUse(records_[other])) {
                coroutines_[other].promise().record = &records_[other];
            }
        }
    }
    return index;
}

RoutineHandle RoutineScheduler::Start(Script& owner, Routine routine, uint64_t frame) {
    const uint32_t index = NewIndex();
    Routine::Handle coroutine = routine.Release();
    coroutines_[index] = coroutine;
    coroutine.promise().record = &records_[index];
    records_[index] = {};
    records_[index].state = State::Running;
    Entry& entry = entries_[index];
    entry.owner = Ref<Script>(&owner);
    LinkToOwner(index, owner.Id().index);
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
    return InUse(records_[routine.index]) && entry.generation == routine.generation ? &entry : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    return Lookup(routine) != nullptr && IsLive(records_[routine.index]);
}

// The step of a routine as most go: it resumes and runs to its next wait, which its awaiter writes into
// the record. Inline into the frame's step, where that is the work of nearly every routine.
[[gnu::always_inline]] inline void RoutineScheduler::ResumeStep(uint32_t index, uint64_t frame) {
    // The tables may grow while the step runs (the routine starts others), so index, never hold a reference
    // across the resume.
    {
        RoutineRecord& before = records_[index];
        if (before.state == State::Routine) [[unlikely]] {
            EndRoutineWait(index);
        }
        before.state = State::Running;
        before.flags = 0;
        before.frame = frame;  // stays for a wait on the next frame or on a routine
    }
    coroutines_[index].resume();
    // The awaiter wrote the state alone: read it alone, as a wider read would wait for that write to land.
    // The only flag a step can raise is a stop, which the count of stopped running routines tells.
    if (records_[index].state != State::NextFrame || stoppedWhileRunning_ != 0) [[unlikely]] {
        AfterUnusualStep(index, frame);
    }
}

// A routine waiting for the next frame, resumed by the step's own pass: the pass never comes back to it,
// so its record keeps the frame it began waiting in, and it has no wait on a routine to end.
[[gnu::always_inline]] inline void RoutineScheduler::ResumeNextFrame(RoutineRecord& record, uint32_t index,
                                                                     uint64_t frame) {
    record.state = State::Running;
    coroutines_[index].resume();
    if (records_[index].state != State::NextFrame || stoppedWhileRunning_ != 0) [[unlikely]] {
        AfterUnusualStep(index, frame);
    }
}

void RoutineScheduler::Resume(uint32_t index, uint64_t frame) {
    ResumeStep(index, frame);
}

// The step stopped the routine, ended it, or left it waiting on time or on another routine.
void RoutineScheduler::AfterUnusualStep(uint32_t index, uint64_t frame) {
    RoutineRecord& record = records_[index];
    const State next = record.state;
    // Neither on a waited routine's list nor counting time until the wait is taken up below.
    record.state = State::Running;
    if ((record.flags & RoutineRecord::kStopRequested) != 0) {
        --stoppedWhileRunning_;
        // Stopped from inside its own step: the frame was left suspended at its next wait; end it here.
        Finish(index, frame, false);
        return;
    }
    if (next == State::Ended) {
        Finish(index, frame, true);
        return;
    }
    if (IsTimed(next)) {
        record.state = next;
        BeginTimedWait(index, frame);
        return;
    }
    if (next != State::Routine) {
        // Suspended on something that is not a routine's wait: taken as a wait for the next frame.
        record.state = State::NextFrame;
        return;
    }
    const RoutineHandle waited = coroutines_[index].promise().waited;
    entries_[index].waitedRoutine = waited;
    if (!IsRunning(waited)) {
        // The routine it waits for is already over: carry on now rather than a frame later.
        record.state = State::NextFrame;
        Resume(index, frame);
        return;
    }
    record.state = State::Routine;
    LinkToWaited(index, waited.index);
    ++routineWaiters_;
}

// A timed wait counts the time of every step after the one of the frame it began in. A clock's reading
// is a sum of frame times, exact in a double for far longer than any game runs, so the time since the
// start is the same sum a count of its own would hold.
void RoutineScheduler::BeginTimedWait(uint32_t index, uint64_t frame) {
    RoutineRecord& record = records_[index];
    if (record.deadline <= 0.0) {
        // Over at the first count, whatever the frame's time: that is a wait for the next frame.
        record.state = State::NextFrame;
        record.frame = frame;
        return;
    }
    if (frame <= steppedFrame_) {
        record.start = clocks_[ClockIndex(record.state)];
    } else {
        // Its frame's step has not run: that step reads the clock.
        record.frame = frame;
        record.flags |= RoutineRecord::kStartsAtStep;
    }
}

void RoutineScheduler::Finish(uint32_t index, uint64_t frame, bool completed) {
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
        const RoutineRecord& waiter = records_[other];
        if (!IsLive(waiter) || waiter.state != State::Routine) {
            continue;
        }
        if (!(entries_[other].waitedRoutine == finished)) {
            continue;
        }
        if (completed) {
            Resume(other, frame);
        } else {
            // A stop can come from anywhere, mid-hook; the waiter goes on at the next step instead.
            records_[other].flags |= RoutineRecord::kReleased;
        }
    }
    scratch_.resize(base);
}

void RoutineScheduler::Free(uint32_t index) {
    if (records_[index].state == State::Routine) {
        EndRoutineWait(index);
    }
    UnlinkFromOwner(index);
    records_[index] = {};
    entries_[index].waitedRoutine = {};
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
    RoutineRecord& record = records_[routine.index];
    if ((record.flags & RoutineRecord::kStopRequested) != 0) {
        return;
    }
    record.flags |= RoutineRecord::kStopRequested;
    if (record.state == State::Running) {
        ++stoppedWhileRunning_;  // ends when its step does
    } else {
        Finish(routine.index, 0, false);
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
        if (InUse(records_[index]) && entries_[index].owner.Get() == &owner) {
            Stop(HandleOf(index));
        }
    }
    scratch_.resize(base);
}

void RoutineScheduler::StepUnusual(uint32_t index, uint64_t frame) {
    RoutineRecord& record = records_[index];
    if (!IsLive(record) || record.state == State::Running) {
        return;
    }
    if ((record.flags & RoutineRecord::kReleased) != 0) {
        Resume(index, frame);
        return;
    }
    if ((record.flags & RoutineRecord::kStartsAtStep) != 0) {
        // Begun before a step: this one if in its frame (its time counts from the next), else an earlier
        // frame's that never came (this frame's time counts).
        const int clock = ClockIndex(record.state);
        record.start = record.frame < frame ? clocksBefore_[clock] : clocks_[clock];
        record.flags &= static_cast<uint8_t>(~RoutineRecord::kStartsAtStep);
        if (clocks_[clock] - record.start >= record.deadline) {
            Resume(index, frame);
        }
        return;
    }
    if (record.state == State::Routine && record.frame < frame && !IsRunning(entries_[index].waitedRoutine)) {
        Resume(index, frame);
    }
}

void RoutineScheduler::Step(uint64_t frame, float scaledDeltaSeconds, float realDeltaSeconds) {
    if (running_ == 0) {
        return;
    }
    clocksBefore_[0] = clocks_[0];
    clocksBefore_[1] = clocks_[1];
    clocks_[0] += static_cast<double>(scaledDeltaSeconds);
    clocks_[1] += static_cast<double>(realDeltaSeconds);
    steppedFrame_ = frame;
    const double now[2] = {clocks_[0], clocks_[1]};
    // Routines started during the step join the tables after `count` and wait for the next one.
    const auto count = static_cast<uint32_t>(records_.size());
    // Walked by pointer, the cheapest way past the many that are not due, with the index beside it; a step
    // may move the table, so the walk takes its place again after each one.
    RoutineRecord* record = records_.data();
    const RoutineRecord* end = record + count;
    const auto stepped = [&](uint32_t index) {
        record = records_.data() + index;
        end = records_.data() + count;
    };
    for (uint32_t index = 0; record != end; ++record, ++index) {
        const uint16_t key = Key(*record);
        // Most routines sleep most frames: the timed waits first.
        if (const auto clock = static_cast<uint16_t>(key - KeyOf(State::ScaledSeconds)); clock <= 1) {
            if (now[clock] - record->start >= record->deadline) [[unlikely]] {
                ResumeStep(index, frame);
                stepped(index);
            }
        } else if (key == KeyOf(State::NextFrame)) {
            if (record->frame < frame) {
                ResumeNextFrame(*record, index, frame);
                stepped(index);
            }
        } else if (key != KeyOf(State::Free)) {
            StepUnusual(index, frame);
            stepped(index);
        }
    }
}

}  // namespace platform
