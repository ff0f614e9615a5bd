// The host allocator's ledger and its failure injection.
#include <gtest/gtest.h>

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

}  // namespace
