/*
 * Merges two diverged copies of a settings map against the base they last shared.
 * MergeStoredValues gathers the names in the three maps, looks each one up as a pointer that is
 * null when the key is absent, and picks one of those pointers to copy, or none, which leaves the
 * key out of the result.
 */
#include "platform/settings/stored_values.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace platform {

namespace {

const StoredValue* Find(const StoredValues& values, std::string_view key) {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// Two absent sides are the same, and an absent side differs from a present one, so a deletion
// counts as a change.
bool Same(const StoredValue* one, const StoredValue* other) {
    if (one == nullptr || other == nullptr) {
        return one == other;
    }
    return SameStoredValue(*one, *other);
}

// A progress key: the further level wins, and a side without it, when both changed it, takes nothing away.
const StoredValue* Highest(const StoredValue* ours, const StoredValue* theirs) {
    if (ours == nullptr || theirs == nullptr) {
        return ours != nullptr ? ours : theirs;
    }
    if (std::holds_alternative<int32_t>(*ours) && std::holds_alternative<int32_t>(*theirs)) {
        return std::get<int32_t>(*theirs) > std::get<int32_t>(*ours) ? theirs : ours;
    }
    return ours;
}

}  // namespace

bool SameStoredValue(const StoredValue& one, const StoredValue& other) {
    if (one.index() != other.index()) {
        return false;
    }
    if (std::holds_alternative<int32_t>(one)) {
        return std::get<int32_t>(one) == std::get<int32_t>(other);
    }
    return std::bit_cast<uint32_t>(std::get<float>(one)) == std::bit_cast<uint32_t>(std::get<float>(other));
}

StoredValues MergeStoredValues(const StoredValues& base, const StoredValues& ours, const StoredValues& theirs,
                               const std::set<std::string, std::less<>>& highest) {
    std::set<std::string_view> keys;
    for (const StoredValues* values : {&base, &ours, &theirs}) {
        for (const auto& [key, value] : *values) {
            keys.insert(key);
        }
    }
    StoredValues merged;
    for (const std::string_view key : keys) {
        const StoredValue* before = Find(base, key);
        const StoredValue* mine = Find(ours, key);
        const StoredValue* other = Find(theirs, key);
        const StoredValue* chosen = nullptr;
        const bool progress = highest.contains(key);
        // Tested before the change checks: with base 5, ours 5 and theirs 3 they would take 3,
        // while this keeps 5.
        if (progress && mine != nullptr && other != nullptr) {
            chosen = Highest(mine, other);
        } else if (Same(mine, before)) {
            chosen = other;
        } else if (Same(other, before)) {
            chosen = mine;
        } else {
            // A progress key gets here only with a side missing, so Highest gives the side that is
            // left, or null when both deleted it.
            chosen = progress ? Highest(mine, other) : mine;
        }
        if (chosen != nullptr) {
            merged.emplace(std::string(key), *chosen);
        }
    }
    return merged;
}

}  // namespace platform
