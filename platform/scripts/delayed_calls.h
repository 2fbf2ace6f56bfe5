#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/name.h"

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

}  // namespace platform
