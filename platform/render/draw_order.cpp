/*
 * Orders draw keys with a stable counting sort per byte, moving entries between `keys` and
 * `scratch`. An early scan returns when nothing is out of order.
 */
#include "platform/render/draw_order.h"

#include <array>
#include <cstddef>
#include <utility>

namespace platform {

void SortDrawOrder(std::vector<DrawKey>& keys, std::vector<DrawKey>& scratch) {
    const size_t count = keys.size();
    if (count < 2) {
        return;
    }
    bool sorted = true;
    for (size_t index = 1; index < count && sorted; ++index) {
        sorted = keys[index - 1].key <= keys[index].key;
    }
    if (sorted) {
        return;
    }
    uint64_t differing = 0;  // bits in which some key differs from the first
    for (const DrawKey& entry : keys) {
        differing |= entry.key ^ keys[0].key;
    }
    scratch.resize(count);
    std::array<uint32_t, 256> bucket;
    // Lowest byte first: each later pass keeps equal bytes in their earlier order, so the highest
    // byte decides last.
    for (size_t byte = 0; byte < 8; ++byte) {
        const unsigned shift = static_cast<unsigned>(byte * 8);
        if (((differing >> shift) & 0xFF) == 0) {
            continue;  // every key has this byte alike
        }
        bucket.fill(0);
        for (const DrawKey& entry : keys) {
            ++bucket[(entry.key >> shift) & 0xFF];
        }
        uint32_t start = 0;
        for (uint32_t& slot : bucket) {
            // Turns counts into start positions: counts 2, 0, 3 become starts 0, 2, 2.
            start += std::exchange(slot, start);
        }
        for (const DrawKey& entry : keys) {
            scratch[bucket[(entry.key >> shift) & 0xFF]++] = entry;
        }
        keys.swap(scratch);
    }
}

}  // namespace platform
