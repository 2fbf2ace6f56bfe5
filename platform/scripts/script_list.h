#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/scripts/script_state.h"

namespace platform {

class Script;
class ScriptList;

// How far a walk reaches when the list grows under it.
enum class WalkReach {
    ListAtStart,   // scripts added during the walk wait for the next one
    ListAsItGrows  // scripts added during the walk get their turn in it, after the others
};

// One walk of a hook list, as the runs of its entries see it.
struct HookWalk {
    ScriptList& list;
    uint64_t turn;
    uint8_t hook;  // the script's unused-hook bit: once set, the script leaves the list
    bool marks;    // the walk records its visits in the scripts themselves
    // When set, a script gets the call only if the latest walk of this (marking) list visited it, or if it
    // left that list for good (its `gateHook` is unused): no late hook without that frame's earlier one.
    const ScriptList* gate;
    uint8_t gateHook;
};

// One of the lifecycle's per-hook lists of scripts. It is never edited under a walk: a removal leaves a
// hole that walks skip and that is closed once no walk is under way; an addition goes to the end. Each
// walk is a turn, and a script is visited at most once per turn, so one switched off and on again during
// a walk (which moves it to the end) is neither skipped nor visited twice.
//
// Each entry keeps, beside its script, the run that calls the list's hook on it: a loop compiled for the
// script's exact kind (see Declaration), so the walk hands each stretch of entries of one kind to a loop
// that calls that kind's hook directly, with no indirect call per script. The turn that last visited an
// entry is kept in the entry too, so the checks read the list's dense array, not the script.
class ScriptList {
public:
    using Run = size_t (*)(const HookWalk& walk, size_t index);

    // A marking list also records each visit in the script, where a walk of another list that it gates
    // finds it in memory that walk reads anyway. One list at most marks.
    // `place`: which of a script's HookPlaces is this list's, below HookPlaces::kLists.
    explicit ScriptList(size_t place, bool marks = false) : place_(place), marks_(marks) {}

    void Add(Script& script, Run run = nullptr);
    void Remove(Script& script);
    bool Contains(const Script& script) const;
    size_t Size() const { return scripts_.size() - holes_; }
    // Whether the latest walk of this marking list visited the script, read from the script alone
    // (defined with Script, script_runs.h).
    inline bool MarkedInLatestWalk(const Script& script) const;

    // A walk with a visit per script, for lists whose entries carry no run.
    template <typename Visit>
    void Walk(WalkReach reach, Visit&& visit) {
        const uint64_t turn = BeginWalk();
        const size_t bound = scripts_.size();
        for (size_t index = 0; index < (reach == WalkReach::ListAtStart ? bound : scripts_.size()); ++index) {
            Entry& entry = scripts_[index];
            if (entry.script == nullptr || entry.lastTurn == turn) {
                continue;
            }
            entry.lastTurn = turn;
            visit(*entry.script);
        }
        EndWalk();
    }

    // A walk that gives each script of the list the hook of its run. Scripts added during the walk get
    // their turn in it, after the others.
    void WalkRuns(uint8_t hook, const ScriptList* gate = nullptr, uint8_t gateHook = 0);

    // The loop of one kind's run, from `index` for as long as the entries are of that kind: each script
    // not yet visited in this turn and past its first frame gets `call`, and leaves the list once the hook
    // turns out unused. Returns where the next run begins. Defined with Script (script_runs.h).
    template <void (*Call)(Script&)>
    static size_t RunOf(const HookWalk& walk, size_t index);

private:
    int32_t& Index(Script& script) const;
    uint64_t& LastTurn(Script& script) const;
    uint64_t BeginWalk() {
        ++walking_;
        return ++turn_;
    }
    void EndWalk() {
        --walking_;
        Compact();
    }
    void Compact();

    struct Entry {
        Script* script;  // null: a hole
        Run run;
        uint64_t lastTurn;  // the latest walk that visited the script
    };

    std::vector<Entry> scripts_;
    size_t place_;
    bool marks_;
    size_t holes_ = 0;
    int walking_ = 0;
    uint64_t turn_ = 0;
};

}  // namespace platform
