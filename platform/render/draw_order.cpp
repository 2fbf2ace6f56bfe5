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
    std::array<std::array<uint32_t, 256>, 8> counts{};
    for (const DrawKey& entry : keys) {
        for (size_t byte = 0; byte < 8; ++byte) {
            ++counts[byte][(entry.key >> (byte * 8)) & 0xFF];
        }
    }
    scratch.resize(count);
    for (size_t byte = 0; byte < 8; ++byte) {
        std::array<uint32_t, 256>& bucket = counts[byte];
        if (bucket[(keys[0].key >> (byte * 8)) & 0xFF] == count) {
            continue;  // every key has this byte alike
        }
        uint32_t start = 0;
        for (uint32_t& slot : bucket) {
            start += std::exchange(slot, start);
        }
        for (const DrawKey& entry : keys) {
            scratch[bucket[(entry.key >> (byte * 8)) & 0xFF]++] = entry;
        }
        keys.swap(scratch);
    }
}

}  // namespace platform
