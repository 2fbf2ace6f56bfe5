#include "platform/script_list.h"

#include "platform/script.h"

namespace platform {

void ScriptList::Add(Script& script, Call call) {
    if (Contains(script)) {
        return;
    }
    Slot(script).index = static_cast<int32_t>(scripts_.size());
    scripts_.push_back({&script, call});
}

void ScriptList::Remove(Script& script) {
    if (!Contains(script)) {
        return;
    }
    scripts_[static_cast<size_t>(Slot(script).index)].script = nullptr;
    Slot(script).index = -1;
    ++holes_;
    // Closing holes costs a pass over the list, so wait until they are many; walks skip them meanwhile.
    if (holes_ * 2 > scripts_.size()) {
        Compact();
    }
}

void ScriptList::Compact() {
    if (walking_ > 0 || holes_ == 0) {
        return;
    }
    size_t kept = 0;
    for (const Entry& entry : scripts_) {
        if (entry.script != nullptr) {
            Slot(*entry.script).index = static_cast<int32_t>(kept);
            scripts_[kept++] = entry;
        }
    }
    scripts_.resize(kept);
    holes_ = 0;
}

}  // namespace platform
