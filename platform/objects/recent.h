#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// How many entries the records that components keep of what was asked of them hold at least.
inline constexpr size_t kKeptRecords = 256;

// Appends to a record that a long run would otherwise grow without end: once it holds twice `keep`
// entries, the oldest are dropped down to the last `keep` first. Amortised, that costs one move per entry.
// The entry is taken by value, so one made from a view into the record is whole before the record moves.
template <typename T>
void AppendRecent(std::vector<T>& record, T entry, size_t keep) {
    if (record.size() >= 2 * keep) {
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(keep));
    }
    record.push_back(std::move(entry));
}

}  // namespace platform
