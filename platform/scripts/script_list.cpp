#include "platform/scripts/script_list.h"

#include "platform/scripts/script.h"

namespace platform {

bool ScriptList::Contains(const Script& script) const {
    return script.hookPlaces_.index[place_] >= 0;
}

int32_t& ScriptList::Index(Script& script) const {
    return script.hookPlaces_.index[place_];
}

uint64_t& ScriptList::LastTurn(Script& script) const {
    return script.hookPlaces_.lastTurn[place_];
}

void ScriptList::Add(Script& script, Run run) {
    if (Contains(script)) {
        return;
    }
    Index(script) = static_cast<int32_t>(scripts_.size());
    scripts_.push_back({&script, run, LastTurn(script)});
}

void ScriptList::Remove(Script& script) {
    if (!Contains(script)) {
        return;
    }
    int32_t& index = Index(script);
    Entry& entry = scripts_[static_cast<size_t>(index)];
    // The script keeps its latest turn while it is out of the list, so that listed again during the same
    // walk it is not visited twice.
    LastTurn(script) = entry.lastTurn;
    entry.script = nullptr;
    index = -1;
    ++holes_;
    // Closing holes costs a pass over the list, so wait until they are many; walks skip them meanwhile.
    if (holes_ * 2 > scripts_.size()) {
        Compact();
    }
}

void ScriptList::WalkRuns(uint8_t hook, const ScriptList* gate, uint8_t gateHook) {
    const HookWalk walk{*this, BeginWalk(), hook, marks_, gate, gateHook};
    // Each run returns past its last entry, so every step moves on; the size is read again after each run,
    // as the hooks may have listed more scripts.
    for (size_t index = 0; index < scripts_.size();) {
        index = scripts_[index].run(walk, index);
    }
    EndWalk();
}

void ScriptList::Compact() {
    if (walking_ > 0 || holes_ == 0) {
        return;
    }
    size_t kept = 0;
    for (const Entry& entry : scripts_) {
        if (entry.script != nullptr) {
            Index(*entry.script) = static_cast<int32_t>(kept);
            scripts_[kept++] = entry;
        }
    }
    scripts_.resize(kept);
    holes_ = 0;
}

}  // namespace platform
