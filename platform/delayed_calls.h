#pragma once

#include <cstdint>
#include <vector>

#include "platform/entity.h"
#include "platform/name.h"

namespace platform {

class Script;
struct OperationInfo;

// Operations a script scheduled on itself by name, run after seconds of scaled time.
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
    struct Call {
        Ref<Script> owner;    // a handle: a call whose owner is gone runs nothing
        bool pending = true;  // false once run or cancelled
        const OperationInfo* operation = nullptr;
        double delay = 0.0;
        double elapsed = 0.0;
        uint64_t frame = 0;
    };
    void Drop(Call& call);

    std::vector<Call> calls_;
    size_t pending_ = 0;
    int stepping_ = 0;
};

}  // namespace platform
