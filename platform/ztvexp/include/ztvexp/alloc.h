// The host allocator. Every block the library owns comes from here.
#pragma once
#include <cstddef>
#include <cstdint>
#include "ztvexp/export.h"

ZTVEXP_API void* MyAllocate(size_t size);
ZTVEXP_API void MyFree(void* block);

namespace ztv {

// Ledger of the allocator, for tests and the driver: one for the process, locked, since a block may
// be freed on another thread than the one it was made on. Its counts and the failure injection below
// take every thread's allocations.
struct AllocationStats {
    uint64_t allocations = 0;   // successful MyAllocate calls
    uint64_t frees = 0;         // MyFree calls with a non-null block
    uint64_t nullFrees = 0;     // MyFree(nullptr)
    uint64_t failures = 0;      // MyAllocate calls made to fail
    uint64_t liveBlocks = 0;
    uint64_t liveBytes = 0;
    uint64_t largestRequest = 0;
};

ZTVEXP_API AllocationStats Allocations();
ZTVEXP_API void ResetAllocationCounters();   // keeps the live blocks

// Failure injection: the k-th MyAllocate from now (1 = the next) returns null. 0 turns it off.
ZTVEXP_API void FailAllocationAfter(uint64_t k);
// Every MyAllocate of at least this many bytes fails (SIZE_MAX: only the all-ones request). 0 turns it off.
ZTVEXP_API void FailAllocationsFrom(size_t bytes);
// How an injected failure shows: a null block (the default), or std::bad_alloc thrown, as an
// allocator built on operator new fails.
enum class AllocationFailure { Null, Throw };
ZTVEXP_API void SetAllocationFailure(AllocationFailure kind);
// Calls of MyAllocate since the counters were reset, whether they failed or not.
ZTVEXP_API uint64_t AllocationCalls();

}  // namespace ztv
