// Small functions that generated code of every kind shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include "tessel/export.h"
#include "ztvexp.h"

// One object through the host allocator.
TESSEL_API void* LibraryAllocate(size_t size);
TESSEL_API void LibraryFree(void* block);
// Arrays of 8-byte words; the size is in bytes.
TESSEL_API void* LibraryAllocateArray(uint64_t size);
TESSEL_API void LibraryFreeArray(void* block);
// The byte size of n words, or the all-ones size when n * 8 overflows.
TESSEL_API uint64_t WordArrayBytes(uint64_t words);

// 1 for false, 0 for true.
TESSEL_API int LogicalNot(bool b);
// Nonzero when the set holds the text.
TESSEL_API int TextInSet(const char* text, const KWValue& set);
TESSEL_API int SetSizeOf(const KWValue& value);
// Decimal text of v in a per-thread 40-byte buffer, valid until the thread's next call.
TESSEL_API const char* IntToText(int32_t v);
// The first argument when a >= b, else the second (so the second whenever either is NaN).
TESSEL_API double MaxOf(double a, double b);
// The first argument when b >= a, else the second (so the second whenever either is NaN).
TESSEL_API double MinOf(double a, double b);

namespace tessel {
// operator new of library classes: the host allocator, so that their operator delete finds the block.
inline void* AllocateObject(size_t size) {
    if (void* block = LibraryAllocate(size)) return block;
    throw std::bad_alloc();
}
}  // namespace tessel
