#pragma once

#include <cstddef>

// Where scripts live: scripts of one size (in practice, of one kind) are carved out of shared blocks, next
// to each other, so the walk of a hook list reads them from neighbouring memory rather than from wherever
// the general allocator put each one among its object's other parts. A freed place is reused by the next
// script of its size. Under AddressSanitizer scripts go to the general allocator, so that a use after free
// is still caught.
namespace platform::script_storage {
void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;
}  // namespace platform::script_storage
