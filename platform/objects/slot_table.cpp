/*
 * Hands out generation-stamped ids for objects it does not own, reusing the most recently released
 * slot before growing the vector.
 */
#include "platform/objects/slot_table.h"

namespace platform {

SlotId SlotTable::Allocate(void* object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void SlotTable::Release(SlotId id) {
    // Releasing an id again stops here, so its index is not pushed onto the free list twice.
    if (Resolve(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    // Skip 0 on wrap-around so a default SlotId never resolves.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    freeSlots_.push_back(id.index);
}

}  // namespace platform
