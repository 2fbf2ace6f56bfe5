#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Keeps a record that a long run appends to from growing without end: once it holds twice `keep`
// entries, the oldest are dropped down to the last `keep`. Amortised, that costs one move per entry.
// How many entries the records that components keep of what was asked of them hold at least.
inline constexpr size_t kKeptRecords = 256;

template <typename T>
void KeepRecent(std::vector<T>& record, size_t keep) {
    if (record.size() >= 2 * keep) {
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(keep));
    }
}

}  // namespace platform
