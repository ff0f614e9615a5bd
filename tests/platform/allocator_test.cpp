// The host allocator's ledger and its failure injection.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support.h"

namespace {

class Allocator : public testing_support::HostTest {};

TEST_F(Allocator, LedgerCountsBlocksAndBytes) {
    void* a = MyAllocate(10);
    void* b = MyAllocate(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto s = ztv::Allocations();
    EXPECT_EQ(s.liveBlocks, 2u);
    EXPECT_EQ(s.liveBytes, 10u);
    MyFree(a);
    MyFree(b);
    MyFree(nullptr);
    s = ztv::Allocations();
    EXPECT_EQ(s.liveBlocks, 0u);
    EXPECT_EQ(s.frees, 2u);
    EXPECT_EQ(s.nullFrees, 1u);
}

TEST_F(Allocator, FailureInjection) {
    ztv::FailAllocationAfter(2);
    void* first = MyAllocate(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(MyAllocate(8), nullptr);
    void* third = MyAllocate(8);
    EXPECT_NE(third, nullptr);
    ztv::FailAllocationsFrom(100);
    EXPECT_EQ(MyAllocate(100), nullptr);
    void* small = MyAllocate(99);
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(MyAllocate(SIZE_MAX), nullptr);
    EXPECT_EQ(ztv::Allocations().failures, 3u);
    EXPECT_EQ(ztv::AllocationCalls(), 6u);
    MyFree(first);
    MyFree(third);
    MyFree(small);
}

// Many blocks live at once, freed out of the order they were made in, some made again between: the
// ledger keeps each one's size and finds each one it gave (one it lost would abort the free).
TEST_F(Allocator, LedgerKeepsManyBlocksFreedInAnyOrder) {
    const auto before = ztv::Allocations();
    std::vector<std::pair<void*, size_t>> live;
    size_t bytes = 0;
    auto make = [&](size_t size) {
        void* b = MyAllocate(size);
        ASSERT_NE(b, nullptr);
        live.emplace_back(b, size);
        bytes += size;
    };
    auto free = [&](size_t k) {
        MyFree(live[k].first);
        bytes -= live[k].second;
        live[k] = live.back();
        live.pop_back();
    };
    for (size_t k = 0; k < 20000; ++k) make(k % 97);
    // A fixed stride through the blocks: neither the order made nor its reverse.
    for (size_t k = 0, at = 0; k < 15000; ++k) free(at = (at + 7919) % live.size());
    for (size_t k = 0; k < 5000; ++k) make(k % 13 + 1);
    auto s = ztv::Allocations();
    EXPECT_EQ(s.liveBlocks - before.liveBlocks, live.size());
    EXPECT_EQ(s.liveBytes - before.liveBytes, bytes);
    while (!live.empty()) free(live.size() / 2);
    s = ztv::Allocations();
    EXPECT_EQ(s.liveBlocks, before.liveBlocks);
    EXPECT_EQ(s.liveBytes, before.liveBytes);
}

}  // namespace
