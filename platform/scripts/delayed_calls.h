#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/name.h"
#include "platform/scripts/routine.h"

namespace platform {

class Script;
struct OperationInfo;

// Operations a script scheduled on itself by name, run after seconds of scaled time. What concerns one
// script (cancelling its calls, asking after them) costs what its own calls cost, however many other
// scripts have calls pending.
class DelayedCalls {
public:
    // `owner` is the script's handle and `ownerSlot` its slot index: the caller, which knows the script
    // whole, makes them.
    void Schedule(Ref<Script> owner, uint32_t ownerSlot, const OperationInfo& operation, float delaySeconds,
                  uint64_t frame);
    void Cancel(const Script& owner, Name operation);
    void CancelAll(const Script& owner);
    bool IsPending(const Script& owner, Name operation) const;
    size_t PendingCount() const { return pending_; }

    // Runs the calls that fall due, in the order they were scheduled. Calls scheduled during the step wait
    // for a later one; a call's time starts counting in the frame after it was scheduled.
    void Step(uint64_t frame, float scaledDeltaSeconds);

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // One cache line each, so that the fields Schedule writes and Step reads back never straddle two.
    struct alignas(64) Call {
        Ref<Script> owner;  // a handle: a call whose owner is gone runs nothing
        const OperationInfo* operation = nullptr;
        double deadline = 0.0;  // its delay less the slack every timed wait has
        double elapsed = 0.0;
        uint64_t frame = 0;
        // On its owner's list, threaded by index and headed in ownerHeads_ at the owner's slot index. A call
        // that ran or was cancelled stays on it, passed over, until the calls are next compacted.
        uint32_t ownerSlot = 0;
        uint32_t nextOfOwner = kNone;
        bool pending = true;  // false once run or cancelled
    };
    void GrowHeads(uint32_t ownerSlot);
    void Drop(uint32_t index);
    // Takes out the calls that ran or were cancelled, keeping the order of the rest, and links the lists
    // anew.
    void Compact();
    // The first call of the owner's list, or kNone.
    uint32_t FirstOf(const Script& owner) const;

    std::vector<Call> calls_;           // in the order scheduled
    std::vector<uint32_t> ownerHeads_;  // by the owner's slot index
    size_t pending_ = 0;
    int stepping_ = 0;
};

// Inline: the caller has just found the operation, and what it writes here is read back by the next step.
inline void DelayedCalls::Schedule(Ref<Script> owner, uint32_t ownerSlot, const OperationInfo& operation,
                                   float delaySeconds, uint64_t frame) {
    if (ownerSlot >= ownerHeads_.size()) [[unlikely]] {
        GrowHeads(ownerSlot);
    }
    const auto index = static_cast<uint32_t>(calls_.size());
    // Filled in place: a whole Call built aside and copied in stalls on its own half-written bytes.
    Call& call = calls_.emplace_back();
    call.owner = owner;
    call.operation = &operation;
    call.deadline = static_cast<double>(delaySeconds) - kWaitSlackSeconds;
    call.frame = frame;
    call.ownerSlot = ownerSlot;
    call.nextOfOwner = ownerHeads_[ownerSlot];
    ownerHeads_[ownerSlot] = index;
    ++pending_;
}

}  // namespace platform
