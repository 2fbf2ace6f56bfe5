#pragma once

#include <cstddef>

namespace platform {

// Memory for the coroutine frames of routines, by size class: a free list per class, carved from chunks,
// so that once a run has warmed up a routine's start and end never call the general allocator, and the
// frames of the routines a run keeps going lie side by side. One pool per run (Runtime::PerRun): the next
// run starts from a fresh one.
//
// Each frame carries, just past its own bytes, the pool it came from (none for a frame too big for any
// class, or one made with no pool at hand), so that freeing needs only the frame and its size, as a
// coroutine's deallocation gives them. A frame may outlive its pool's run (a routine never started, kept
// past the run): its chunk stays until the last such frame is freed.
class RoutineFramePool {
public:
    // Frames above this (with their pool's mark) come from the general allocator.
    static constexpr std::size_t kLargestClass = 4096;

    RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;
    ~RoutineFramePool();

    void* Allocate(std::size_t size);
    // A frame from the general allocator, freed by Free like any other.
    static void* AllocateUnpooled(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;

    // Frames handed out by this pool and not yet freed, and the chunks it carved them from.
    std::size_t FramesOut() const;
    std::size_t ChunkCount() const;

    // The free lists and chunks, apart from the pool so that they can outlive it; each frame names its own.
    struct Core;

private:
    Core* core_;
};

}  // namespace platform
