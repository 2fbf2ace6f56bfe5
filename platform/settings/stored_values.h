#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace platform {

// The contents of a store of settings: each key holds one int or one float.
using StoredValue = std::variant<int32_t, float>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// Whether two values are the same, floats bit for bit (so that 0 and -0 differ and a NaN equals itself).
bool SameStoredValue(const StoredValue& one, const StoredValue& other);

// Combines two copies of a store that were both changed since they last agreed on `base`, key by key:
// a key only one side changed takes that side's value (a deletion included), and a key both changed
// takes `ours`, the latest write. A key in `highest` (progress) that both sides hold as ints takes the
// higher, whoever changed it, so that progress never goes back; it goes only by a deletion on one side
// (a reset) while the other side left it as it was. When both changed it and one side has none, the
// other side's value stays.
StoredValues MergeStoredValues(const StoredValues& base, const StoredValues& ours, const StoredValues& theirs,
                               const std::set<std::string, std::less<>>& highest);

}  // namespace platform
