#include "platform/scripts/script_storage.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace platform::script_storage {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
// Bigger scripts are rare and big enough that their neighbours matter less.
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kPlacesPerBlock = 64;
// Blocks start on a cache line, so a script's place within its lines is the same for every script of a
// size: the fields a hook walk reads (the end of Script and the start of the kind's own) are split across
// two lines for all of a kind or for none, not for a scattered share of them.
constexpr std::align_val_t kBlockAlignment{64};

struct BlockDelete {
    void operator()(std::byte* block) const { ::operator delete[](block, kBlockAlignment); }
};

struct FreePlace {
    FreePlace* next;
};

// One pool per size class. Blocks are kept for the program's life: a freed place goes on the free list.
struct Pool {
    FreePlace* free = nullptr;
    std::vector<std::unique_ptr<std::byte[], BlockDelete>> blocks;
};

struct Storage {
    std::mutex mutex;  // scripts may be made on several threads (tests run runs side by side)
    Pool pools[kLargestPooled / kGrain];
};

Storage& TheStorage() {
    // Never destroyed: a script freed during static destruction must still find its pool.
    static Storage* storage = new Storage;
    return *storage;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    const std::size_t placeSize = (sizeClass + 1) * kGrain;
    Storage& storage = TheStorage();
    std::lock_guard lock(storage.mutex);
    Pool& pool = storage.pools[sizeClass];
    if (pool.free == nullptr) {
        // A new block, its places listed in address order so scripts made one after another sit in order.
        auto& block = pool.blocks.emplace_back(new (kBlockAlignment) std::byte[placeSize * kPlacesPerBlock]);
        for (std::size_t place = kPlacesPerBlock; place-- > 0;) {
            auto* entry = reinterpret_cast<FreePlace*>(block.get() + place * placeSize);
            entry->next = pool.free;
            pool.free = entry;
        }
    }
    FreePlace* place = pool.free;
    pool.free = place->next;
    return place;
}

void Free(void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (!kPooled || size == 0 || size > kLargestPooled) {
        ::operator delete(memory);
        return;
    }
    Storage& storage = TheStorage();
    std::lock_guard lock(storage.mutex);
    Pool& pool = storage.pools[ClassOf(size)];
    auto* place = static_cast<FreePlace*>(memory);
    place->next = pool.free;
    pool.free = place;
}

}  // namespace platform::script_storage
