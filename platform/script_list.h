#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/script_state.h"

namespace platform {

class Script;

// How far a walk reaches when the list grows under it.
enum class WalkReach {
    ListAtStart,   // scripts added during the walk wait for the next one
    ListAsItGrows  // scripts added during the walk get their turn in it, after the others
};

// One of the lifecycle's per-hook lists of scripts. It is never edited under a walk: a removal leaves a
// hole that walks skip and that is closed once no walk is under way; an addition goes to the end. Each
// walk is a turn, and a script is visited at most once per turn, so one switched off and on again during
// a walk (which moves it to the end) is neither skipped nor visited twice.
//
// Each entry keeps, beside its script, the call that runs the list's hook on it (resolved once, when the
// script is listed), so a walk makes one direct call per script rather than a virtual one.
class ScriptList {
public:
    using Call = void (*)(Script&);

    explicit ScriptList(HookSlot Script::*slot) : slot_(slot) {}

    void Add(Script& script, Call call = nullptr);
    void Remove(Script& script);
    bool Contains(const Script& script) const { return Slot(script).index >= 0; }
    size_t Size() const { return scripts_.size() - holes_; }
    // Whether the latest walk of this list visited the script.
    bool VisitedInLatestWalk(const Script& script) const { return Slot(script).lastTurn == turn_; }

    template <typename Visit>
    void Walk(WalkReach reach, Visit&& visit) {
        const uint64_t turn = ++turn_;
        ++walking_;
        const size_t bound = scripts_.size();
        for (size_t index = 0; index < (reach == WalkReach::ListAtStart ? bound : scripts_.size()); ++index) {
            const Entry entry = scripts_[index];
            if (entry.script == nullptr || Slot(*entry.script).lastTurn == turn) {
                continue;
            }
            Slot(*entry.script).lastTurn = turn;
            visit(*entry.script, entry.call);
        }
        --walking_;
        Compact();
    }

private:
    HookSlot& Slot(Script& script) const { return script.*slot_; }
    const HookSlot& Slot(const Script& script) const { return script.*slot_; }
    void Compact();

    struct Entry {
        Script* script;  // null: a hole
        Call call;
    };

    std::vector<Entry> scripts_;
    HookSlot Script::*slot_;
    size_t holes_ = 0;
    int walking_ = 0;
    uint64_t turn_ = 0;
};

}  // namespace platform
