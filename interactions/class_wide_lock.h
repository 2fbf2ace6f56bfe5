#pragma once

#include "platform/objects/entity.h"
#include "platform/scripts/script.h"

namespace interactions {

// A lock shared by every piece of one class (kept in the run's class-wide state, one kind per class). It
// holds only while the piece that set it exists, so a lock whose piece is gone (with its scene, say) can
// never freeze the class for the rest of the run.
class ClassWideLock {
public:
    bool IsSet() const { return set_ && owner_; }
    void Set(platform::Script& owner) {
        set_ = true;
        owner_ = &owner;
    }
    void Clear() {
        set_ = false;
        owner_ = nullptr;
    }

private:
    bool set_ = false;
    platform::Ref<platform::Script> owner_;
};

}  // namespace interactions
