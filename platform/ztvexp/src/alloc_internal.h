// The host allocator's own entry points.
#pragma once
#include <cstddef>

namespace ztv::detail {
// MyAllocate's block with every byte 0: a large one comes as fresh pages, not written over.
void* AllocateZeroed(size_t size);
}  // namespace ztv::detail
