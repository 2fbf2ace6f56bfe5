#pragma once

#include <cstdint>

#include "platform/runtime/runtime.h"

namespace interactions {

// A lock shared by every piece of one class (kept in the run's class-wide state, one kind per class). It
// holds for the rest of the scene in which it was set, whatever becomes of the piece that set it, and ends
// with that scene: a later scene, or the same one loaded again, starts with the class free.
class SceneWideLock {
public:
    bool IsSet(const platform::Runtime& runtime) const {
        return set_ && scene_ == runtime.GetSceneLoadCount();
    }
    void Set(const platform::Runtime& runtime) {
        set_ = true;
        scene_ = runtime.GetSceneLoadCount();
    }

private:
    bool set_ = false;
    uint64_t scene_ = 0;
};

}  // namespace interactions
