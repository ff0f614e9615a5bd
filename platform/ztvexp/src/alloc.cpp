#include "ztvexp/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {
struct Ledger {
    std::mutex lock;
    std::unordered_map<void*, size_t> live;
    ztv::AllocationStats stats;
    uint64_t calls = 0;
    uint64_t failAfter = 0;     // countdown; 0 = off
    size_t failFrom = 0;        // 0 = off
    ztv::AllocationFailure failure = ztv::AllocationFailure::Null;
};
Ledger& TheLedger() {
    static Ledger* ledger = new Ledger;   // outlives every static that frees at unload
    return *ledger;
}
}  // namespace

void* MyAllocate(size_t size) {
    Ledger& l = TheLedger();
    std::lock_guard<std::mutex> guard(l.lock);
    ++l.calls;
    if (size > l.stats.largestRequest) l.stats.largestRequest = size;
    bool fail = false;
    if (l.failAfter) {
        if (--l.failAfter == 0) fail = true;
    }
    if (l.failFrom && size >= l.failFrom) fail = true;
    if (size == SIZE_MAX) fail = true;   // no block of all memory
    void* block = fail ? nullptr : std::malloc(size ? size : 1);
    if (!block) {
        ++l.stats.failures;
        if (l.failure == ztv::AllocationFailure::Throw) throw std::bad_alloc();
        return nullptr;
    }
    // The ledger's entry comes from operator new: when that throws, the block goes back first.
    try {
        l.live.emplace(block, size);
    } catch (...) {
        std::free(block);
        throw;
    }
    ++l.stats.allocations;
    ++l.stats.liveBlocks;
    l.stats.liveBytes += size;
    return block;
}

void MyFree(void* block) {
    Ledger& l = TheLedger();
    std::lock_guard<std::mutex> guard(l.lock);
    if (!block) {
        ++l.stats.nullFrees;
        return;
    }
    auto it = l.live.find(block);
    if (it == l.live.end()) std::abort();   // a block the allocator never gave out
    l.stats.liveBytes -= it->second;
    --l.stats.liveBlocks;
    ++l.stats.frees;
    l.live.erase(it);
    std::free(block);
}

namespace ztv {
AllocationStats Allocations() {
    std::lock_guard<std::mutex> guard(TheLedger().lock);
    return TheLedger().stats;
}
void ResetAllocationCounters() {
    Ledger& l = TheLedger();
    std::lock_guard<std::mutex> guard(l.lock);
    AllocationStats fresh;
    fresh.liveBlocks = l.stats.liveBlocks;
    fresh.liveBytes = l.stats.liveBytes;
    l.stats = fresh;
    l.calls = 0;
}
void FailAllocationAfter(uint64_t k) {
    std::lock_guard<std::mutex> guard(TheLedger().lock);
    TheLedger().failAfter = k;
}
void FailAllocationsFrom(size_t bytes) {
    std::lock_guard<std::mutex> guard(TheLedger().lock);
    TheLedger().failFrom = bytes;
}
void SetAllocationFailure(AllocationFailure kind) {
    std::lock_guard<std::mutex> guard(TheLedger().lock);
    TheLedger().failure = kind;
}
uint64_t AllocationCalls() {
    std::lock_guard<std::mutex> guard(TheLedger().lock);
    return TheLedger().calls;
}
}  // namespace ztv
