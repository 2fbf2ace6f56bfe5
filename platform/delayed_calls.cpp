#include "platform/delayed_calls.h"

#include <algorithm>

#include "platform/declaration.h"
#include "platform/operation_call.h"
#include "platform/script.h"

namespace platform {

void DelayedCalls::Schedule(Script& owner, const OperationInfo& operation, float delaySeconds,
                            uint64_t frame) {
    // Filled in place: a whole Call built aside and copied in stalls on its own half-written bytes.
    Call& call = calls_.emplace_back();
    call.owner = Ref<Script>(&owner);
    call.operation = &operation;
    call.delay = static_cast<double>(delaySeconds);
    call.frame = frame;
    ++pending_;
}

void DelayedCalls::Drop(Call& call) {
    call.pending = false;
    --pending_;
}

void DelayedCalls::Cancel(const Script& owner, Name operation) {
    for (Call& call : calls_) {
        if (call.pending && call.owner.Get() == &owner && call.operation->id == operation) {
            Drop(call);
        }
    }
}

void DelayedCalls::CancelAll(const Script& owner) {
    if (pending_ == 0) {
        return;
    }
    for (Call& call : calls_) {
        if (call.pending && call.owner.Get() == &owner) {
            Drop(call);
        }
    }
}

bool DelayedCalls::IsPending(const Script& owner, Name operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.pending && call.owner.Get() == &owner && call.operation->id == operation;
    });
}

void DelayedCalls::Step(uint64_t frame, float scaledDeltaSeconds) {
    if (calls_.empty()) {
        return;
    }
    ++stepping_;
    const size_t count = calls_.size();
    for (size_t index = 0; index < count; ++index) {
        // The vector may grow while a call runs, so re-read by index each time.
        if (!calls_[index].pending || calls_[index].frame >= frame) {
            continue;
        }
        calls_[index].elapsed += scaledDeltaSeconds;
        if (calls_[index].elapsed < calls_[index].delay - kWaitSlackSeconds) {
            continue;
        }
        Script* owner = calls_[index].owner.Get();
        const OperationInfo* operation = calls_[index].operation;
        Drop(calls_[index]);
        if (owner != nullptr) {
            RunOperation(*owner, *operation);
        }
    }
    --stepping_;
    if (stepping_ == 0) {
        std::erase_if(calls_, [](const Call& call) { return !call.pending; });
    }
}

}  // namespace platform
