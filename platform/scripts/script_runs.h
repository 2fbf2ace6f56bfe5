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
    // Where the entries begin and where the stretch ends are read again after each call: a hook may list
    // scripts, which moves the entries and may lengthen this very stretch. The walk's own counts do not
    // change under it. A listed script is live and past its first frame: the lifecycle lists it only then
    // and takes it out as soon as that ends, so the loop reads no state of its own.
    Table* entries = &list.tables_[table];
    Script* const* scripts = entries->scripts.data();
    uint32_t end = list.stretches_[stretch].end;
    const uint32_t fresh = entries->fresh;
    const uint32_t settled = entries->settled;
    // Below this, an entry was there at the start of this walk (so not visited yet) and, when gated, for
    // the whole of the last one (so it had the gate list's hook this frame): only holes are skipped.
    const uint32_t plain = gated && settled < fresh ? settled : fresh;
    for (uint32_t index = list.stretches_[stretch].begin; index < end; ++index) {
        Script* const script = scripts[index];
        entries->passed = index + 1;
        if (script == nullptr) {
            continue;
        }
        bool call = true;
        if (index >= plain) [[unlikely]] {
            if (index >= fresh && entries->lastTurns[index] == turn) {
                continue;  // visited earlier in this walk, then listed again
            }
            // Listed since this list's last walk: it may not have had the gate list's hook this frame.
            call = !gated || index < settled || PassesGate(walk, *script);
        }
        assert(script->state_ == ScriptState::Awake);
        if (call) {
            Call(*script);
        }
        if (script->unusedHooks_ & hook) {
            list.Remove(*script);
        }
        entries = &list.tables_[table];
        scripts = entries->scripts.data();
        end = list.stretches_[stretch].end;
    }
    return stretch + 1;
}

}  // namespace platform
