#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Identifies one live engine object (scene object or component): an index into the runtime's slot table
// and the generation the slot had when the object took it. Once the object is gone the slot's generation
// moves on, so every id that named it reads as null instead of reaching freed memory.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    friend bool operator==(const SlotId&, const SlotId&) = default;
};

class SlotTable {
public:
    SlotId Allocate(void* object);
    void Release(SlotId id);
    void* Resolve(SlotId id) const {
        if (id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
};

}  // namespace platform
