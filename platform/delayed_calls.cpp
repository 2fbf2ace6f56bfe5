#include "platform/delayed_calls.h"

#include <algorithm>

#include "platform/declaration.h"
#include "platform/routine.h"
#include "platform/script.h"

namespace platform {

void DelayedCalls::Schedule(Script& owner, const OperationInfo& operation, float delaySeconds,
                            uint64_t frame) {
    calls_.push_back({&owner, &operation, static_cast<double>(delaySeconds), 0.0, frame});
    ++pending_;
}

void DelayedCalls::Cancel(const Script& owner, Name operation) {
    for (Call& call : calls_) {
        if (call.owner == &owner && call.operation->id == operation) {
            call.owner = nullptr;
            --pending_;
        }
    }
}

void DelayedCalls::CancelAll(const Script& owner) {
    if (pending_ == 0) {
        return;
    }
    for (Call& call : calls_) {
        if (call.owner == &owner) {
            call.owner = nullptr;
            --pending_;
        }
    }
}

bool DelayedCalls::IsPending(const Script& owner, Name operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return call.owner == &owner && call.operation->id == operation;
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
        if (calls_[index].owner == nullptr || calls_[index].frame >= frame) {
            continue;
        }
        calls_[index].elapsed += scaledDeltaSeconds;
        if (calls_[index].elapsed < calls_[index].delay - kWaitSlackSeconds) {
            continue;
        }
        Script* owner = calls_[index].owner;
        const OperationInfo* operation = calls_[index].operation;
        calls_[index].owner = nullptr;
        --pending_;
        if (operation->call != nullptr) {
            operation->call(*owner, {});
        } else if (operation->makeRoutine != nullptr) {
            owner->StartRoutine(operation->makeRoutine(*owner, {}));
        }
    }
    --stepping_;
    if (stepping_ == 0) {
        std::erase_if(calls_, [](const Call& call) { return call.owner == nullptr; });
    }
}

}  // namespace platform
