#include "platform/delayed_calls.h"

#include "platform/declaration.h"
#include "platform/operation_call.h"
#include "platform/routine.h"
#include "platform/script.h"

namespace platform {

void DelayedCalls::Schedule(Script& owner, const OperationInfo& operation, float delaySeconds,
                            uint64_t frame) {
    uint32_t index;
    if (!freeCalls_.empty()) {
        index = freeCalls_.back();
        freeCalls_.pop_back();
    } else {
        index = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    const uint32_t ownerSlot = owner.Id().index;
    if (ownerSlot >= ownerHeads_.size()) {
        ownerHeads_.resize(static_cast<size_t>(ownerSlot) + 1, kNone);
    }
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
    order_.push_back(index);
    ++pending_;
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

void DelayedCalls::Step(uint64_t frame, float scaledDeltaSeconds) {
    if (order_.empty()) {
        return;
    }
    ++stepping_;
    const size_t count = order_.size();
    for (size_t place = 0; place < count; ++place) {
        // The tables may grow while a call runs, so re-read by index each time.
        const uint32_t index = order_[place];
        Call& call = calls_[index];
        if (!call.pending || call.frame >= frame) {
            continue;
        }
        call.elapsed += scaledDeltaSeconds;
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
    --stepping_;
    if (stepping_ == 0) {
        Sweep();
    }
}

void DelayedCalls::Sweep() {
    if (order_.size() == pending_) {
        return;  // every call in the order is still to run
    }
    size_t kept = 0;
    for (const uint32_t index : order_) {
        if (calls_[index].pending) {
            order_[kept++] = index;
        } else {
            freeCalls_.push_back(index);
        }
    }
    order_.resize(kept);
}

}  // namespace platform
