/*
 * Serves the memory behind a coroutine's operator new and delete. An allocation rounds the frame
 * plus its mark up to a size class, takes the class's last freed slot or else carves one from its
 * newest chunk, and writes the pool's core into the mark. Freeing reads that mark to find the free
 * list, so it must be given the same size as the allocation. Chunks go back to the general
 * allocator only together with their core. Nothing here locks.
 */
#include "platform/scripts/routine_frames.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "platform/scripts/routine.h"

#if defined(__SANITIZE_ADDRESS__)
#define PIMO_POISON_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMO_POISON_FRAMES 1
#endif
#endif

#ifdef PIMO_POISON_FRAMES
extern "C" void __asan_poison_memory_region(void const volatile* address, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, std::size_t size);
#endif

namespace platform {

namespace {

// Classes every 16 bytes up to 256, where nearly all frames fall, then by doubling up to the largest.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineClasses = 256 / kGrain;
constexpr std::size_t kClassCount = kFineClasses + 4;  // 512, 1024, 2048, 4096
static_assert(RoutineFramePool::kLargestClass == 256u << (kClassCount - kFineClasses));
constexpr std::size_t kChunkBytes = 16 * 1024;
// The largest class fills a chunk exactly, four slots to each. Smaller classes may leave a tail:
// 48-byte slots fit 341 times and leave 16 bytes unused.
static_assert(kChunkBytes % RoutineFramePool::kLargestClass == 0);

// The link lies in the freed slot's own first bytes, so a free list needs no memory besides the
// slots.
struct FreeFrame {
    FreeFrame* next;
};

// A freed frame's memory stays out of bounds under AddressSanitizer until the pool hands it out again, so
// that a use after free is still caught.
void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef PIMO_POISON_FRAMES
    __asan_poison_memory_region(memory, size);
#endif
}
void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef PIMO_POISON_FRAMES
    __asan_unpoison_memory_region(memory, size);
#endif
}

}  // namespace

struct RoutineFramePool::Core {
    std::array<FreeFrame*, kClassCount> freeFrames{};
    // The unused end of each class's newest chunk.
    std::array<std::byte*, kClassCount> fresh{};
    std::array<std::byte*, kClassCount> freshEnd{};
    std::vector<std::byte*> chunks;
    std::size_t framesOut = 0;
    bool retired = false;  // its run is over: it goes once the last frame is back

    ~Core() {
        for (std::byte* chunk : chunks) {
            // Free slots are still poisoned here; the general allocator must get the memory back
            // usable.
            Unpoison(chunk, kChunkBytes);
            ::operator delete(chunk);
        }
    }
};

namespace {

// The frame's bytes and its pool's mark after them.
std::size_t Footprint(std::size_t size) {
    return size + sizeof(RoutineFramePool::Core*);
}

// Taking one off first keeps an exact size in its own class: 112 gives 111 / 16 = 6, the 112-byte
// class. Above 256 the bit width picks the doubling: 300 gives 16 + 9 - 9 = 16, the 512-byte
// class. The mark keeps a footprint from ever being 0.
std::size_t ClassOf(std::size_t footprint) {
    if (footprint <= kFineClasses * kGrain) {
        return (footprint - 1) / kGrain;
    }
    return kFineClasses + static_cast<std::size_t>(std::bit_width(footprint - 1)) - 9;
}

std::size_t ClassBytes(std::size_t sizeClass) {
    return sizeClass < kFineClasses ? (sizeClass + 1) * kGrain
                                    : std::size_t{256} << (sizeClass - kFineClasses + 1);
}

// Copied bytewise, since a frame's size need not be a multiple of the pointer's alignment.
void Mark(void* frame, std::size_t size, RoutineFramePool::Core* core) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the mark is the pointer itself
    std::memcpy(static_cast<std::byte*>(frame) + size, &core, sizeof core);
}

RoutineFramePool::Core* MarkOf(const void* frame, std::size_t size) {
    RoutineFramePool::Core* core;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the mark is the pointer itself
    std::memcpy(&core, static_cast<const std::byte*>(frame) + size, sizeof core);
    return core;
}

}  // namespace

RoutineFramePool::RoutineFramePool() : core_(new Core) {}

RoutineFramePool::~RoutineFramePool() {
    if (core_->framesOut == 0) {
        delete core_;
    } else {
        // Frames still out name this core in their marks, so the Free that brings back the last
        // one deletes it.
        core_->retired = true;
    }
}

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t footprint = Footprint(size);
    if (footprint > kLargestClass) {
        // Not counted in framesOut: with a null mark, its release never reaches a core.
        return AllocateUnpooled(size);
    }
    const std::size_t sizeClass = ClassOf(footprint);
    const std::size_t bytes = ClassBytes(sizeClass);
    Core& core = *core_;
    void* frame;
    if (FreeFrame* reused = core.freeFrames[sizeClass]) {
        // The link is inside the poisoned slot, so this comes before reading it.
        Unpoison(reused, bytes);
        core.freeFrames[sizeClass] = reused->next;
        frame = reused;
    } else {
        // Both pointers start null, so a class's first allocation finds no room and gets a chunk.
        if (static_cast<std::size_t>(core.freshEnd[sizeClass] - core.fresh[sizeClass]) < bytes) {
            // Makes room first, so that push_back cannot throw and leak the new chunk.
            core.chunks.reserve(core.chunks.size() + 1);
            auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes));
            core.chunks.push_back(chunk);
            Poison(chunk, kChunkBytes);
            core.fresh[sizeClass] = chunk;
            core.freshEnd[sizeClass] = chunk + kChunkBytes;
        }
        frame = core.fresh[sizeClass];
        core.fresh[sizeClass] += bytes;
        Unpoison(frame, bytes);
    }
    Mark(frame, size, core_);
    ++core.framesOut;
    return frame;
}

void* RoutineFramePool::AllocateUnpooled(std::size_t size) {
    void* frame = ::operator new(Footprint(size));
    Mark(frame, size, nullptr);
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    // Read before the slot is linked and poisoned, after which the mark is out of bounds.
    Core* core = MarkOf(frame, size);
    if (core == nullptr) {
        ::operator delete(frame);
        return;
    }
    const std::size_t sizeClass = ClassOf(Footprint(size));
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = core->freeFrames[sizeClass];
    core->freeFrames[sizeClass] = freed;
    Poison(frame, ClassBytes(sizeClass));
    // The count drops on every pooled free, retired or not. Deleting the core releases the chunk
    // this frame lies in, so nothing may touch either afterwards.
    if (--core->framesOut == 0 && core->retired) {
        delete core;
    }
}

std::size_t RoutineFramePool::FramesOut() const {
    return core_->framesOut;
}

std::size_t RoutineFramePool::ChunkCount() const {
    return core_->chunks.size();
}

void* AllocateRoutineFrame(RoutineFramePool* pool, std::size_t size) {
    return pool != nullptr ? pool->Allocate(size) : RoutineFramePool::AllocateUnpooled(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    RoutineFramePool::Free(frame, size);
}

}  // namespace platform
