#include "platform/scripts/script_list.h"

#include "platform/scripts/script.h"

namespace platform {

HookPlaces& HookPlaceTable::Of(const Script& script) {
    const size_t slot = script.Id().index;
    if (slot >= places_.size()) {
        places_.resize(slot + 1);
    }
    return places_[slot];
}

const HookPlaces* HookPlaceTable::Find(const Script& script) const {
    const size_t slot = script.Id().index;
    return slot < places_.size() ? &places_[slot] : nullptr;
}

void HookPlaceTable::Forget(const Script& script) {
    const size_t slot = script.Id().index;
    if (slot < places_.size()) {
        places_[slot] = {};
    }
}

bool ScriptList::Contains(const Script& script) const {
    const HookPlaces* places = places_.Find(script);
    return places != nullptr && places->index[place_] >= 0;
}

bool ScriptList::VisitedInLatestWalk(const Script& script) const {
    const HookPlaces* places = places_.Find(script);
    if (places == nullptr) {
        return turn_ == 0;  // as for a script never listed: its latest turn is the first
    }
    const int32_t index = places->index[place_];
    return index >= 0 ? tables_[places->table[place_]].Visited(static_cast<uint32_t>(index), turn_)
                      : places->lastTurn[place_] == turn_;
}

bool ScriptList::PassesGate(const HookWalk& walk, const Script& script) {
    return (script.unusedHooks_ & walk.gateHook) || walk.gate->VisitedInLatestWalk(script);
}

uint32_t ScriptList::TableOf(Run run) {
    for (size_t table = 0; table < tables_.size(); ++table) {
        if (tables_[table].run == run) {
            return static_cast<uint32_t>(table);
        }
    }
    // As if the latest walk, or the one under way, had passed none of it yet.
    tables_.push_back({run, {}, {}, turn_, 0, 0, 0, 0, 0});
    return static_cast<uint32_t>(tables_.size() - 1);
}

void ScriptList::Add(Script& script, Run run) {
    if (Contains(script)) {
        return;
    }
    const uint32_t table = TableOf(run);
    Table& entries = tables_[table];
    const auto index = static_cast<uint32_t>(entries.scripts.size());
    HookPlaces& places = places_.Of(script);
    entries.scripts.push_back(&script);
    entries.lastTurns.push_back(places.lastTurn[place_]);
    places.index[place_] = static_cast<int32_t>(index);
    places.table[place_] = table;
    // A kind's stretches cover its table in order, so the last stretch, when of this kind, ends here.
    if (!stretches_.empty() && stretches_.back().table == table) {
        ++stretches_.back().end;
    } else {
        stretches_.push_back({table, index, index + 1});
    }
    ++entries_;
}

void ScriptList::Remove(Script& script) {
    if (!Contains(script)) {
        return;
    }
    HookPlaces& places = places_.Of(script);
    Table& table = tables_[places.table[place_]];
    const auto index = static_cast<uint32_t>(places.index[place_]);
    // The script keeps its latest turn while it is out of the list, so that listed again during the same
    // walk it is not visited twice.
    places.lastTurn[place_] = table.Visited(index, turn_) ? turn_ : table.lastTurns[index];
    table.scripts[index] = nullptr;
    places.index[place_] = -1;
    ++holes_;
    CompactIfSparse();
}

uint64_t ScriptList::BeginWalk() {
    ++walking_;
    ++turn_;
    for (Table& table : tables_) {
        table.settled = table.passed;
        table.walkedTurn = turn_;
        table.passed = 0;
        table.fresh = static_cast<uint32_t>(table.scripts.size());
    }
    return turn_;
}

void ScriptList::WalkRuns(uint8_t hook, const ScriptList* gate, uint8_t gateHook) {
    const HookWalk walk{*this, BeginWalk(), hook, gate, gateHook};
    // Each run returns the stretch after its own; the count is read again after each run, as the hooks
    // may have listed more scripts.
    for (size_t stretch = 0; stretch < stretches_.size();) {
        stretch = tables_[stretches_[stretch].table].run(walk, stretch);
    }
    EndWalk();
}

void ScriptList::Compact() {
    if (walking_ > 0 || holes_ == 0) {
        return;
    }
    for (Table& table : tables_) {
        table.kept = 0;
        table.keptPassed = 0;
    }
    // The stretches in list order visit each table's entries in its order, so every table closes up in
    // place; a stretch left empty goes, and the two around it merge when they are of one kind. The latest
    // walk's count of passed entries follows its entries.
    size_t keptStretches = 0;
    for (size_t index = 0; index < stretches_.size(); ++index) {
        const Stretch stretch = stretches_[index];
        Table& table = tables_[stretch.table];
        const uint32_t begin = table.kept;
        for (uint32_t at = stretch.begin; at < stretch.end; ++at) {
            Script* const script = table.scripts[at];
            if (script == nullptr) {
                continue;
            }
            places_.Of(*script).index[place_] = static_cast<int32_t>(table.kept);
            table.scripts[table.kept] = script;
            table.lastTurns[table.kept] = table.lastTurns[at];
            ++table.kept;
            // What was passed stays passed.
            if (at < table.passed) {
                table.keptPassed = table.kept;
            }
        }
        if (table.kept == begin) {
            continue;
        }
        if (keptStretches > 0 && stretches_[keptStretches - 1].table == stretch.table) {
            stretches_[keptStretches - 1].end = table.kept;
        } else {
            stretches_[keptStretches++] = {stretch.table, begin, table.kept};
        }
    }
    stretches_.resize(keptStretches);
    for (Table& table : tables_) {
        table.scripts.resize(table.kept);
        table.lastTurns.resize(table.kept);
        table.passed = table.keptPassed;
    }
    entries_ -= holes_;
    holes_ = 0;
}

}  // namespace platform
