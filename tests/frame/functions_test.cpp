// The small shared functions, with their exact NaN, signed-zero and overflow rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>

#include "support.h"
#include "tessel/base/functions.h"

namespace {

using testing_support::HostTest;

// Plain == is too weak and too strict here: it takes -0.0 and 0.0 as equal and NaN as unequal to
// itself. The sign bit separates the zeros, and two NaNs count as the same.
bool SameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(FrameFunctions, MaxOfAndMinOf) {
    const double nan = std::nan("");
    struct Case {
        double a, b, max, min;
    } cases[] = {
        {2, 2, 2, 2},        {1, 3, 3, 1},          {3, 1, 3, 1},
        {-0.0, 0.0, -0.0, -0.0},  // equal: the first argument
        {0.0, -0.0, 0.0, 0.0},
        {nan, 5, 5, 5},     // the second whenever either is not a number
        {5, nan, nan, nan},  {nan, nan, nan, nan},
        {-INFINITY, INFINITY, INFINITY, -INFINITY},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameDouble(MaxOf(c.a, c.b), c.max)) << c.a << " " << c.b;
        EXPECT_TRUE(SameDouble(MinOf(c.a, c.b), c.min)) << c.a << " " << c.b;
    }
    // A NaN factor bounded from below becomes the bound.
    EXPECT_EQ(MaxOf(nan, 1e-35), 1e-35);
}

TEST(FrameFunctions, IntToText) {
    struct Case {
        int32_t v;
        const char* text;
    } cases[] = {{0, "0"}, {-7, "-7"}, {42, "42"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    // Later calls return this same pointer, so a text must be used or copied before the next call
    // on the thread overwrites it.
    const char* first = IntToText(1);
    for (const Case& c : cases) {
        const char* t = IntToText(c.v);
        EXPECT_STREQ(t, c.text);
        EXPECT_EQ(t, first) << "one buffer per thread";
    }
}

TEST(FrameFunctions, IntToTextBuffersDoNotCrossThreads) {
    const char* mine = IntToText(5);
    const char* theirs = nullptr;
    // The text is checked inside the thread that owns its buffer, and the join makes sure that
    // call is over before the first thread's text is looked at again.
    std::thread([&] {
        theirs = IntToText(123456);
        EXPECT_STREQ(theirs, "123456");
    }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine, "5");
}

TEST(FrameFunctions, LogicalNotTextInSetSetSizeOf) {
    EXPECT_EQ(LogicalNot(false), 1);
    EXPECT_EQ(LogicalNot(true), 0);
    // The quote character ends a member, so this text holds two: Direct and Reverse.
    QX_StrSetValue set("Direct\"Reverse\"");
    EXPECT_NE(TextInSet("Reverse", set), 0);
    EXPECT_EQ(TextInSet("Sideways", set), 0);
    EXPECT_EQ(TextInSet(nullptr, set), 0);
    EXPECT_EQ(SetSizeOf(set), 2);
    EXPECT_EQ(SetSizeOf(QX_StrSetValue(nullptr)), 0);
    EXPECT_EQ(SetSizeOf(QX_IntSetValue(1, 4)), 4);
}

class Allocation : public HostTest {};

TEST_F(Allocation, ArraysGoThroughTheHostAllocatorWithTheOverflowGuard) {
    // A word takes eight bytes. A product that does not fit in 64 bits becomes UINT64_MAX instead
    // of wrapping round to a small size, and a request of that size then fails with a null
    // pointer.
    EXPECT_EQ(WordArrayBytes(3), 24u);
    EXPECT_EQ(WordArrayBytes(UINT64_MAX / 8), (UINT64_MAX / 8) * 8);
    EXPECT_EQ(WordArrayBytes(UINT64_MAX / 8 + 1), UINT64_MAX);
    EXPECT_EQ(LibraryAllocateArray(WordArrayBytes(UINT64_MAX / 4)), nullptr);
    EXPECT_EQ(ztv::Allocations().largestRequest, SIZE_MAX);

    void* block = LibraryAllocateArray(WordArrayBytes(4));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ztv::Allocations().liveBlocks, 1u);
    LibraryFreeArray(block);
    LibraryFreeArray(nullptr);
    // A null free still reaches the host but has its own counter, so the two frees below are block
    // and one.
    EXPECT_EQ(ztv::Allocations().nullFrees, 1u);
    void* one = LibraryAllocate(16);
    LibraryFree(one);
    EXPECT_EQ(ztv::Allocations().frees, 2u);
}

}  // namespace
