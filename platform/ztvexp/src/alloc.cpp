#include "ztvexp/alloc.h"

#include "alloc_internal.h"

#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {
// The live blocks and their sizes, by address: open addressing over a power-of-two table at most half
// full, so that a block's entry costs no allocation of its own (a model makes and frees blocks in
// every write of its equations) and a lookup a probe or two.
class LiveBlocks {
public:
    // Throws what growing the table throws, the table as it was.
    void Add(void* block, size_t size) {
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        Slot& s = m_slots[Probe(block)];
        s = {block, size};
        ++m_count;
    }
    // The block's size, its entry removed; false where it is not held.
    bool Remove(void* block, size_t& size) {
        if (m_slots.empty()) return false;
        size_t at = Probe(block);
        if (!m_slots[at].block) return false;
        size = m_slots[at].size;
        // Backward shift: each entry after the hole whose home does not lie between the hole and it
        // moves into the hole, so that no probe meets a gap before its entry.
        const size_t mask = m_slots.size() - 1;
        for (size_t next = (at + 1) & mask; m_slots[next].block; next = (next + 1) & mask) {
            const size_t home = Home(m_slots[next].block);
            if (((next - home) & mask) >= ((next - at) & mask)) {
                m_slots[at] = m_slots[next];
                at = next;
            }
        }
        m_slots[at] = {};
        --m_count;
        return true;
    }

private:
    struct Slot {
        void* block = nullptr;
        size_t size = 0;
    };
    size_t Home(const void* block) const {
        // malloc's blocks are 16-byte aligned: the low bits say nothing; a multiplicative hash spreads the rest.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(block)) >> 4) * 0x9E3779B97F4A7C15ull >> m_shift);
    }
    // The block's slot, or the empty one where it would go.
    size_t Probe(const void* block) const {
        const size_t mask = m_slots.size() - 1;
        size_t at = Home(block);
        while (m_slots[at].block && m_slots[at].block != block) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Slot> old(m_slots.empty() ? 1024 : 2 * m_slots.size());
        old.swap(m_slots);
        m_shift = 64 - unsigned(__builtin_ctzll(m_slots.size()));
        for (const Slot& s : old)
            if (s.block) m_slots[Probe(s.block)] = s;
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 64;
};

// The ledger's lock: held around one block's malloc or free and its entry, where a mutex's lock and
// unlock cost more than the entry itself. A waiter gives up its turn while it is held.
class LedgerLock {
public:
    void lock() noexcept {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

struct Ledger {
    LedgerLock lock;
    LiveBlocks live;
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

// A block the ledger holds; zeroed, every byte 0 (calloc takes fresh pages as they come, unwritten).
void* Allocate(size_t size, bool zeroed) {
    Ledger& l = TheLedger();
    std::lock_guard<LedgerLock> guard(l.lock);
    ++l.calls;
    if (size > l.stats.largestRequest) l.stats.largestRequest = size;
    bool fail = false;
    if (l.failAfter) {
        if (--l.failAfter == 0) fail = true;
    }
    if (l.failFrom && size >= l.failFrom) fail = true;
    if (size == SIZE_MAX) fail = true;   // no block of all memory
    void* block = fail ? nullptr : zeroed ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
    if (!block) {
        ++l.stats.failures;
        if (l.failure == ztv::AllocationFailure::Throw) throw std::bad_alloc();
        return nullptr;
    }
    // The ledger's table grows through operator new: when that throws, the block goes back first.
    try {
        l.live.Add(block, size);
    } catch (...) {
        std::free(block);
        throw;
    }
    ++l.stats.allocations;
    ++l.stats.liveBlocks;
    l.stats.liveBytes += size;
    return block;
}
}  // namespace

void* MyAllocate(size_t size) { return Allocate(size, false); }
void* ztv::detail::AllocateZeroed(size_t size) { return Allocate(size, true); }

void MyFree(void* block) {
    Ledger& l = TheLedger();
    std::lock_guard<LedgerLock> guard(l.lock);
    if (!block) {
        ++l.stats.nullFrees;
        return;
    }
    size_t size = 0;
    if (!l.live.Remove(block, size)) std::abort();   // a block the allocator never gave out
    l.stats.liveBytes -= size;
    --l.stats.liveBlocks;
    ++l.stats.frees;
    std::free(block);
}

namespace ztv {
AllocationStats Allocations() {
    std::lock_guard<LedgerLock> guard(TheLedger().lock);
    return TheLedger().stats;
}
void ResetAllocationCounters() {
    Ledger& l = TheLedger();
    std::lock_guard<LedgerLock> guard(l.lock);
    AllocationStats fresh;
    fresh.liveBlocks = l.stats.liveBlocks;
    fresh.liveBytes = l.stats.liveBytes;
    l.stats = fresh;
    l.calls = 0;
}
void FailAllocationAfter(uint64_t k) {
    std::lock_guard<LedgerLock> guard(TheLedger().lock);
    TheLedger().failAfter = k;
}
void FailAllocationsFrom(size_t bytes) {
    std::lock_guard<LedgerLock> guard(TheLedger().lock);
    TheLedger().failFrom = bytes;
}
void SetAllocationFailure(AllocationFailure kind) {
    std::lock_guard<LedgerLock> guard(TheLedger().lock);
    TheLedger().failure = kind;
}
uint64_t AllocationCalls() {
    std::lock_guard<LedgerLock> guard(TheLedger().lock);
    return TheLedger().calls;
}
}  // namespace ztv
