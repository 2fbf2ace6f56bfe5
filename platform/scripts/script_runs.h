#pragma once

// The loop of a run of one kind's scripts in a hook list. It reads the script's lifecycle state, so it
// comes after Script (script.h brings this in at its end).

#include <cstddef>

#include "platform/scripts/script.h"
#include "platform/scripts/script_list.h"

namespace platform {

bool ScriptList::MarkedInLatestWalk(const Script& script) const {
    return script.markedTurn_ == turn_;
}

template <void (*Call)(Script&)>
size_t ScriptList::RunOf(const HookWalk& walk, size_t index) {
    ScriptList& list = walk.list;
    const uint64_t turn = walk.turn;
    const uint8_t hook = walk.hook;
    const bool marks = walk.marks;
    const ScriptList* const gate = walk.gate;
    const uint8_t gateHook = walk.gateHook;
    // By index, and the list's end read each time: a hook may list scripts, which moves the entries.
    for (; list.scripts_.begin() + static_cast<std::ptrdiff_t>(index) != list.scripts_.end(); ++index) {
        Entry& entry = list.scripts_[index];
        if (entry.run != &RunOf<Call>) {
            break;
        }
        if (entry.script == nullptr || entry.lastTurn == turn) {
            continue;
        }
        entry.lastTurn = turn;
        Script& script = *entry.script;
        if (marks) {
            script.markedTurn_ = turn;
        }
        if (script.state_ != ScriptState::Awake) {
            continue;
        }
        if (gate == nullptr || (script.unusedHooks_ & gateHook) || gate->MarkedInLatestWalk(script)) {
            Call(script);
        }
        if (script.unusedHooks_ & hook) {
            list.Remove(script);
        }
    }
    return index;
}

}  // namespace platform
