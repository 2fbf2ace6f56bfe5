#include "platform/delayed_calls.h"

#include "platform/declaration.h"
#include "platform/operation_call.h"
#include "platform/routine.h"
#include "platform/script.h"

namespace platform {

void DelayedCalls::Schedule(Script& owner, const OperationInfo& operation, float delaySeconds,
                            uint64_t frame) {
    const uint32_t ownerSlot = owner.Id().index;
    if (freeCalls_.empty() || ownerSlot >= ownerHeads_.size()) [[unlikely]] {
        Grow(ownerSlot);
    }
    const uint32_t index = freeCalls_.back();
    freeCalls_.pop_back();
    // Filled in place: a whole Call built aside and copied in stalls on its own half-written bytes.
    Call& call = calls_[index];
    call.owner = Ref<Script>(&owner);
    call.operation = &operation;
    call.deadline = static_cast<double>(delaySeconds) - kWaitSlackSeconds;
    call.elapsed = 0.0;
    call.frame = frame;
    call.ownerSlot = ownerSlot;
    call.previousOfOwner = kNone;
    call.nextOfOwner = ownerHeads_[ownerSlot];
    call.pending = true;
    if (call.nextOfOwner != kNone) {
        calls_[call.nextOfOwner].previousOfOwner = index;
    }
    ownerHeads_[ownerSlot] = index;
    // Never grows here: the order holds each place at most once and has room for all of them.
    order_.push_back(index);
    ++pending_;
}

void DelayedCalls::Grow(uint32_t ownerSlot) {
    if (freeCalls_.empty()) {
        const uint32_t index = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
        order_.reserve(calls_.capacity());
        freeCalls_.reserve(calls_.capacity());
        freeCalls_.push_back(index);
    }
    if (ownerSlot >= ownerHeads_.size()) {
        ownerHeads_.resize(static_cast<size_t>(ownerSlot) + 1, kNone);
    }
}

void DelayedCalls::Drop(uint32_t index) {
    Call& call = calls_[index];
    call.pending = false;
    --pending_;
    if (call.previousOfOwner != kNone) {
        calls_[call.previousOfOwner].nextOfOwner = call.nextOfOwner;
    } else {
        ownerHeads_[call.ownerSlot] = call.nextOfOwner;
    }
    if (call.nextOfOwner != kNone) {
        calls_[call.nextOfOwner].previousOfOwner = call.previousOfOwner;
    }
}

uint32_t DelayedCalls::FirstOf(const Script& owner) const {
    const uint32_t ownerSlot = owner.Id().index;
    return ownerSlot < ownerHeads_.size() ? ownerHeads_[ownerSlot] : kNone;
}

// A list may also hold calls of an earlier holder of the owner's slot: the owner check passes them by.
void DelayedCalls::Cancel(const Script& owner, Name operation) {
    for (uint32_t index = FirstOf(owner); index != kNone;) {
        const Call& call = calls_[index];
        const uint32_t next = call.nextOfOwner;
        if (call.owner.Get() == &owner && call.operation->id == operation) {
            Drop(index);
        }
        index = next;
    }
}

void DelayedCalls::CancelAll(const Script& owner) {
    if (pending_ == 0) {
        return;
    }
    for (uint32_t index = FirstOf(owner); index != kNone;) {
        const uint32_t next = calls_[index].nextOfOwner;
        if (calls_[index].owner.Get() == &owner) {
            Drop(index);
        }
        index = next;
    }
}

bool DelayedCalls::IsPending(const Script& owner, Name operation) const {
    for (uint32_t index = FirstOf(owner); index != kNone; index = calls_[index].nextOfOwner) {
        const Call& call = calls_[index];
        if (call.owner.Get() == &owner && call.operation->id == operation) {
            return true;
        }
    }
    return false;
}

// Not under a step that is still walking the order: only the outermost step calls it.
inline void DelayedCalls::Sweep() {
    size_t kept = 0;
    for (const uint32_t index : order_) {
        if (calls_[index].pending) {
            order_[kept++] = index;
        } else {
            freeCalls_.push_back(index);  // has room for every place
        }
    }
    order_.resize(kept);
}

void DelayedCalls::Step(uint64_t frame, float scaledDeltaSeconds) {
    if (order_.empty()) {
        return;
    }
    ++stepping_;
    const double delta = scaledDeltaSeconds;
    const size_t count = order_.size();
    for (size_t place = 0; place < count; ++place) {
        // The tables may grow while a call runs, so re-read by index each time.
        const uint32_t index = order_[place];
        Call& call = calls_[index];
        if (!call.pending || call.frame >= frame) {
            continue;
        }
        call.elapsed += delta;
        if (call.elapsed < call.deadline) {
            continue;
        }
        Script* owner = call.owner.Get();
        const OperationInfo* operation = call.operation;
        Drop(index);
        if (owner != nullptr) {
            RunOperation(*owner, *operation);
        }
    }
    // Every call in the order is pending unless some ran or were cancelled.
    if (--stepping_ == 0 && order_.size() != pending_) {
        Sweep();
    }
}

}  // namespace platform
