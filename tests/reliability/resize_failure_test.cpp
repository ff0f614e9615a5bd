// Sizing a keyed array again while the k-th operator new of the process throws, for k = 1, 2, ...
// until a sizing completes: the sizing that throws leaves the array with the elements it had, and no
// element made on the way outlives the array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replaced_new.h"
#include "tessel/base/errors.h"
#include "tessel/frame/instances.h"
#include "ztvexp/alloc.h"

namespace {

// A program's replaced operator new does not reach the DLLs of a Windows process: native only.
#if !defined(_WIN32)
constexpr int64_t kMaxNews = 10000;

void Fill(QX_Set& set, std::initializer_list<const char*> names) {
    QX_SetValue v;
    for (const char* n : names) v += n;
    set.HostSetContents(v);
}

TEST(ResizeFailure, AResizeThatThrowsKeepsTheElementsItHad) {
    QX_STRINGSET two, four;
    Fill(two, {"a", "b"});
    Fill(four, {"a", "b", "c", "d"});
    const uint64_t baseline = ztv::Allocations().liveBlocks;
    bool completed = false;
    int threw = 0;
    int64_t k = 1;
    for (; k < kMaxNews && !completed; ++k) {
        SCOPED_TRACE("operator new " + std::to_string(k) + " throws");
        {
            QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> array;
            array.SetDim(two);
            ASSERT_EQ(array.Count(), 2);
            const std::vector<QX_Type*> had = {array.ElementAt(0), array.ElementAt(1)};
            const uint64_t live = ztv::Allocations().liveBlocks;
            testing_support::g_newsUntilThrow = k;
            try {
                array.SetDim(four);
                testing_support::g_newsUntilThrow = -1;
                // An element the allocator refused stays missing; the next k tries further on.
                completed = array.Count() == 4;
            } catch (const std::bad_alloc&) {
                testing_support::g_newsUntilThrow = -1;
                ++threw;
                ASSERT_EQ(array.Count(), 2);
                EXPECT_EQ(array.ElementAt(0), had[0]);
                EXPECT_EQ(array.ElementAt(1), had[1]);
                EXPECT_EQ(&array("b"), had[1]);
                EXPECT_EQ(ztv::Allocations().liveBlocks, live);
            }
        }
        EXPECT_EQ(ztv::Allocations().liveBlocks, baseline);
        TesselLastError();   // an element the allocator refused left its error: forgotten for the next life
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(completed) << "the sizing did not complete within " << kMaxNews << " allocations";
    EXPECT_GT(threw, 3);   // it threw on the way, more than once
}
#endif

}  // namespace
