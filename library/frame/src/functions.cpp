/*
 * Passes the library's allocations on to MyAllocate and MyFree, and supplies small conversions and
 * comparisons.
 */
#include "tessel/frame/functions.h"

#include <cstdio>

void* LibraryAllocate(size_t size) { return MyAllocate(size); }
void LibraryFree(void* block) { MyFree(block); }
void* LibraryAllocateArray(uint64_t size) { return MyAllocate(size_t(size)); }
void LibraryFreeArray(void* block) { MyFree(block); }

uint64_t WordArrayBytes(uint64_t words) {
    uint64_t bytes;
    // Saturates instead of wrapping: 3 words give 24, but an overflowing product must not come out
    // as a small size.
    if (__builtin_mul_overflow(words, uint64_t(8), &bytes)) return UINT64_MAX;
    return bytes;
}

int LogicalNot(bool b) { return b ? 0 : 1; }
int TextInSet(const char* text, const KWValue& set) { return set >= text; }
int SetSizeOf(const KWValue& value) { return value.SetSize(); }

// The next call on the same thread overwrites the returned text.
const char* IntToText(int32_t v) {
    // Per thread: the host may convert on several threads at once.
    thread_local char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
}

// If either argument is NaN the comparison fails, and both functions return b.
double MaxOf(double a, double b) { return a >= b ? a : b; }
double MinOf(double a, double b) { return b >= a ? a : b; }
