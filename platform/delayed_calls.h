#pragma once

#include <cstdint>
#include <vector>

#include "platform/entity.h"
#include "platform/name.h"

namespace platform {

class Script;
struct OperationInfo;

// Operations a script scheduled on itself by name, run after seconds of scaled time. What concerns one
// script (cancelling its calls, asking after them) costs what its own calls cost, however many other
// scripts have calls pending.
class DelayedCalls {
public:
    void Schedule(Script& owner, const OperationInfo& operation, float delaySeconds, uint64_t frame);
    void Cancel(const Script& owner, Name operation);
    void CancelAll(const Script& owner);
    bool IsPending(const Script& owner, Name operation) const;
    size_t PendingCount() const { return pending_; }

    // Runs the calls that fall due, in the order they were scheduled. Calls scheduled during the step wait
    // for a later one; a call's time starts counting in the frame after it was scheduled.
    void Step(uint64_t frame, float scaledDeltaSeconds);

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A call keeps its place in calls_ from its scheduling until the step after it ran or was cancelled,
    // so the lists threaded through it by index stay put.
    struct Call {
        Ref<Script> owner;  // a handle: a call whose owner is gone runs nothing
        const OperationInfo* operation = nullptr;
        double deadline = 0.0;  // its delay less the slack every timed wait has
        double elapsed = 0.0;
        uint64_t frame = 0;
        // On its owner's list, headed in ownerHeads_ at the owner's slot index, while pending.
        uint32_t ownerSlot = 0;
        uint32_t previousOfOwner = kNone;
        uint32_t nextOfOwner = kNone;
        bool pending = false;  // false once run or cancelled
    };
    // Makes a free place and a list head for the owner's slot, should either be missing.
    void Grow(uint32_t ownerSlot);
    void Drop(uint32_t call);
    // Takes the calls that ran or were cancelled out of the order and frees their places.
    inline void Sweep();
    // The first call of the owner's list, or kNone.
    uint32_t FirstOf(const Script& owner) const;

    std::vector<Call> calls_;
    std::vector<uint32_t> freeCalls_;   // places neither pending nor in order_
    std::vector<uint32_t> order_;       // places in the order they were scheduled
    std::vector<uint32_t> ownerHeads_;  // by the owner's slot index
    size_t pending_ = 0;
    int stepping_ = 0;
};

}  // namespace platform
