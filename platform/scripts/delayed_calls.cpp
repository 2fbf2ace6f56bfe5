#include "platform/scripts/delayed_calls.h"

#include "platform/scripts/declaration.h"
#include "platform/scripts/operation_call.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script.h"

namespace platform {

void DelayedCalls::GrowHeads(uint32_t ownerSlot) {
    ownerHeads_.resize(static_cast<size_t>(ownerSlot) + 1, kNone);
}

void DelayedCalls::Drop(uint32_t index) {
    calls_[index].pending = false;
    --pending_;
}

uint32_t DelayedCalls::FirstOf(const Script& owner) const {
    const uint32_t ownerSlot = owner.Id().index;
    return ownerSlot < ownerHeads_.size() ? ownerHeads_[ownerSlot] : kNone;
}

// A list may also hold calls that ran or were cancelled, and calls of an earlier holder of the owner's
// slot: the pending and owner checks pass them by.
void DelayedCalls::Cancel(const Script& owner, Name operation) {
    for (uint32_t index = FirstOf(owner); index != kNone;) {
        const Call& call = calls_[index];
        const uint32_t next = call.nextOfOwner;
        if (call.pending && call.owner.Get() == &owner && call.operation->id == operation) {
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
        if (calls_[index].pending && calls_[index].owner.Get() == &owner) {
            Drop(index);
        }
        index = next;
    }
}

bool DelayedCalls::IsPending(const Script& owner, Name operation) const {
    for (uint32_t index = FirstOf(owner); index != kNone; index = calls_[index].nextOfOwner) {
        const Call& call = calls_[index];
        if (call.pending && call.owner.Get() == &owner && call.operation->id == operation) {
            return true;
        }
    }
    return false;
}

void DelayedCalls::Step(uint64_t frame, float scaledDeltaSeconds) {
    if (calls_.empty()) {
        return;
    }
    ++stepping_;
    const double delta = scaledDeltaSeconds;
    const auto count = static_cast<uint32_t>(calls_.size());
    for (uint32_t index = 0; index < count; ++index) {
        // The vector may grow while a call runs, so re-read by index each time.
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
    // Not under a step that is still walking the calls; and only if some ran or were cancelled.
    if (--stepping_ == 0 && calls_.size() != pending_) {
        if (pending_ == 0) {
            // All of them: nothing to keep or relink.
            for (const Call& call : calls_) {
                ownerHeads_[call.ownerSlot] = kNone;
            }
            calls_.clear();
        } else {
            Compact();
        }
    }
}

void DelayedCalls::Compact() {
    for (const Call& call : calls_) {
        ownerHeads_[call.ownerSlot] = kNone;
    }
    uint32_t kept = 0;
    for (uint32_t index = 0; index < calls_.size(); ++index) {
        if (calls_[index].pending) {
            Call& call = calls_[kept];
            if (kept != index) {
                call = calls_[index];
            }
            call.nextOfOwner = ownerHeads_[call.ownerSlot];
            ownerHeads_[call.ownerSlot] = kept++;
        }
    }
    calls_.resize(kept);
}

}  // namespace platform
