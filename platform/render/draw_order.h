#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A world picture's place in the draw order: its sorting layer and order in layer packed into one integer
// that sorts as the pair does, and where the picture sits in the walk.
struct DrawKey {
    uint64_t key;
    uint32_t index;
};

inline uint64_t DrawKeyOf(int32_t layer, int32_t order) {
    // Flipping the sign bit makes a signed number sort as an unsigned one.
    return (static_cast<uint64_t>(static_cast<uint32_t>(layer) ^ 0x80000000u) << 32) |
           (static_cast<uint32_t>(order) ^ 0x80000000u);
}

// Sorts `keys` by key, keeping keys that are equal in the order they came (the walk's order); `scratch` is
// room the sort reuses from frame to frame. A radix sort over the key's bytes, skipping every byte that all
// keys share: a scene's layers and orders span few values, so a frame takes a pass or two over the keys
// whatever their number, and an already sorted frame none but the count.
void SortDrawOrder(std::vector<DrawKey>& keys, std::vector<DrawKey>& scratch);

}  // namespace platform
