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
    // When set, a script gets the call only if the latest walk of this list visited it, or if it left that
    // list for good (its `gateHook` is unused): no late hook without that frame's earlier one.
    const ScriptList* gate;
    uint8_t gateHook;
};

// Every script's places in the hook lists, by its slot in the run: kept out of the script, so that a
// script holds little besides what its own hooks read and a kind's scripts lie close together.
class HookPlaceTable {
public:
    HookPlaces& Of(const Script& script);
    // Null when the script was never listed.
    const HookPlaces* Find(const Script& script) const;
    // The script is being destroyed: whatever takes its slot next starts afresh.
    void Forget(const Script& script);

private:
    std::vector<HookPlaces> places_;
};

// One of the lifecycle's per-hook lists of scripts. It is never edited under a walk: a removal leaves a
// hole that walks skip and that is closed once no walk is under way; an addition goes to the end. Each
// walk is a turn, and a script is visited at most once per turn, so one switched off and on again during
// a walk (which moves it to the end) is neither skipped nor visited twice.
//
// The list keeps one dense table per kind (per run: the loop that calls the list's hook on a script of
// that exact kind, see Declaration) and its order as stretches, each a range of one table. A kind's
// scripts in the list lie in its table in list order, so a walk hands each stretch to its kind's loop,
// which reads only that table's array of scripts and calls the kind's hook directly, with no indirect
// call per script. Scripts of a kind made together form one
// stretch; kinds made in turns give short stretches, still walked in list order.
class ScriptList {
public:
    using Run = size_t (*)(const HookWalk& walk, size_t stretch);

    // `place`: which of a script's HookPlaces is this list's, below HookPlaces::kLists.
    ScriptList(size_t place, HookPlaceTable& places) : place_(place), places_(places) {}

    void Add(Script& script, Run run = nullptr);
    void Remove(Script& script);
    bool Contains(const Script& script) const;
    size_t Size() const { return entries_ - holes_; }
    // Whether the latest walk of this list visited the script.
    bool VisitedInLatestWalk(const Script& script) const;

    // A walk with a visit per script, for lists whose entries carry no run.
    template <typename Visit>
    void Walk(WalkReach reach, Visit&& visit) {
        const uint64_t turn = BeginWalk();
        const size_t stretchesAtStart = stretches_.size();
        const uint32_t lastEndAtStart = stretchesAtStart > 0 ? stretches_.back().end : 0;
        const bool atStart = reach == WalkReach::ListAtStart;
        for (size_t index = 0; index < (atStart ? stretchesAtStart : stretches_.size()); ++index) {
            const bool last = atStart && index + 1 == stretchesAtStart;
            const uint32_t table = stretches_[index].table;
            for (uint32_t at = stretches_[index].begin; at < (last ? lastEndAtStart : stretches_[index].end);
                 ++at) {
                Table& entries = tables_[table];
                Script* const script = entries.scripts[at];
                const bool skip = script == nullptr || entries.VisitedEarlier(at, turn);
                entries.passed = at + 1;
                if (!skip) {
                    visit(*script);
                }
            }
        }
        EndWalk();
    }

    // A walk that gives each script of the list the hook of its run. Scripts added during the walk get
    // their turn in it, after the others.
    void WalkRuns(uint8_t hook, const ScriptList* gate = nullptr, uint8_t gateHook = 0);

    // The loop of one kind's run over one stretch: each script not yet visited in this turn gets `call`,
    // and leaves the list once the hook turns out unused. Returns the next stretch. Defined with Script
    // (script_runs.h).
    template <void (*Call)(Script&)>
    static size_t RunOf(const HookWalk& walk, size_t stretch);

private:
    // One kind's scripts in this list. A walk passes each table's entries in their order, so which of them
    // it visited is mostly one count, and the walk's loop reads the scripts alone.
    struct Table {
        Run run;
        std::vector<Script*> scripts;  // null: a hole
        // For an entry past `passed`, or listed during the walk: the latest walk that visited it.
        std::vector<uint64_t> lastTurns;
        // In the walk of turn `walkedTurn`, the entries below `passed` have been visited (or passed as
        // holes, or as scripts visited earlier in it, which came back); those from `fresh` on were listed
        // during it. The entries below `settled` were there for the whole walk before this one.
        uint64_t walkedTurn;
        uint32_t passed;
        uint32_t fresh;
        uint32_t settled;
        // How many entries a compaction has kept so far, and how many of them the latest walk passed.
        uint32_t kept;
        uint32_t keptPassed;
        // Whether the walk of `turn` has visited entry `index`.
        bool Visited(uint32_t index, uint64_t turn) const {
            return (turn == walkedTurn && index < passed) || lastTurns[index] == turn;
        }
        // Whether the walk under way has visited the entry, for one listed during the walk.
        bool VisitedEarlier(uint32_t index, uint64_t turn) const {
            return index >= fresh && lastTurns[index] == turn;
        }
    };
    // Entries [begin, end) of one table, next in list order.
    struct Stretch {
        uint32_t table;
        uint32_t begin;
        uint32_t end;
    };

    uint32_t TableOf(Run run);
    uint64_t BeginWalk();
    void EndWalk() {
        --walking_;
        CompactIfSparse();
    }
    // Closing holes costs a pass over the list, so it waits until they are many (a script switched off and
    // on again every frame leaves one hole a frame); walks skip them meanwhile.
    void CompactIfSparse() {
        if (holes_ * 2 > entries_) {
            Compact();
        }
    }
    void Compact();
    // Whether a script of a gated walk may have its call: the gate list visited it in its latest walk, or
    // it has left that list for good. Out of line: the walk asks only for scripts listed since its last turn.
    static bool PassesGate(const HookWalk& walk, const Script& script);

    std::vector<Table> tables_;
    std::vector<Stretch> stretches_;
    size_t place_;
    HookPlaceTable& places_;
    size_t entries_ = 0;
    size_t holes_ = 0;
    int walking_ = 0;
    uint64_t turn_ = 0;
};

}  // namespace platform
