#pragma once

// The loop of a run of one kind's scripts in a hook list. It reads what the script's hooks leave in it, so
// it comes after Script (script.h brings this in at its end).

#include <cassert>
#include <cstddef>

#include "platform/scripts/script.h"
#include "platform/scripts/script_list.h"

namespace platform {

template <void (*Call)(Script&)>
size_t ScriptList::RunOf(const HookWalk& walk, size_t stretch) {
    ScriptList& list = walk.list;
    const uint64_t turn = walk.turn;
    const uint8_t hook = walk.hook;
    const bool gated = walk.gate != nullptr;
    const uint32_t table = list.stretches_[stretch].table;
    // By index, and the stretch's end read each time: a hook may list scripts, which moves the entries
    // and may lengthen this very stretch. A listed script is live and past its first frame: the lifecycle
    // lists it only then and takes it out as soon as that ends, so the loop reads no state of its own.
    for (uint32_t index = list.stretches_[stretch].begin; index < list.stretches_[stretch].end; ++index) {
        Entry& entry = list.tables_[table].entries[index];
        Script* const script = entry.script;
        if (script == nullptr || entry.lastTurn == turn) {
            continue;
        }
        assert(script->state_ == ScriptState::Awake);
        entry.lastTurn = turn;
        // One listed since this list's last walk may not have had the gate list's hook in this frame.
        const bool passes = !gated || !entry.recent || PassesGate(walk, *script);
        entry.recent = 0;
        if (passes) {
            Call(*script);
        }
        if (script->unusedHooks_ & hook) {
            list.Remove(*script);
        }
    }
    return stretch + 1;
}

}  // namespace platform
