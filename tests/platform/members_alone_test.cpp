// The host's reference-member template by itself: this program sees the host framework's headers and
// links it alone, so it builds only while the template and everything it calls are the host's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "ztvexp.h"
#include "ztvexp/recorder.h"

namespace {

class HostReferences : public ::testing::Test {
protected:
    void TearDown() override {
        ztv::FailAllocationAfter(0);
        ztv::ClearLog();
    }
};

// A real variable has no instance of the host's own: the primary template over a host class.
using Reference = QX_External<QX_REALVARIABLE>;

TEST_F(HostReferences, LinkNameAndTypeOfAnyInstance) {
    QX_Type holder;
    Reference reference;
    QX_External<QX_REALPARAMETER> hostReference;
    reference.AddProperty(&holder, "T", nullptr, QX_DIRECTION_NONE, false);
    hostReference.AddProperty(&holder, "TAU", nullptr, QX_DIRECTION_NONE, false);
    EXPECT_STREQ(reference.ExternalTypeName(), QX_REALVARIABLE::QX_ContainerId());
    EXPECT_STREQ(hostReference.ExternalTypeName(), QX_REALPARAMETER::QX_ContainerId());
    const struct {
        const char* name;
        std::function<void()> dereference;
    } unlinked[] = {{"\"T\"", [&] { *reference; }}, {"\"TAU\"", [&] { *hostReference; }}};
    for (const auto& c : unlinked) {
        try {
            c.dereference();
            ADD_FAILURE() << c.name << " dereferenced";
        } catch (const ztv::UnlinkedMember& e) {
            EXPECT_EQ(std::string(e.what()), std::string("reference member ") + c.name + " is not linked");
        }
    }
    QX_REALVARIABLE a, b;
    reference.HostLink(&a);
    EXPECT_EQ(&*reference, &a);
    Reference copy(reference);
    reference.HostLink(&b);
    EXPECT_EQ(&*reference, &b) << "asked again on every dereference";
    EXPECT_EQ(&*copy, &a);
    copy = reference;
    EXPECT_EQ(&*copy, &b);
}

// Made on its own, a reference takes its block from the host allocator and returns it there when it
// is deleted through a host base; without memory, nothing is made.
TEST_F(HostReferences, HeapMembersLiveInTheHostAllocator) {
    ztv::ResetAllocationCounters();
    const uint64_t live = ztv::Allocations().liveBlocks;
    std::unique_ptr<QX_Containable> made(new Reference);
    EXPECT_EQ(ztv::Allocations().allocations, 1u);
    EXPECT_EQ(ztv::Allocations().liveBlocks, live + 1);
    made.reset();
    EXPECT_EQ(ztv::Allocations().frees, 1u);
    EXPECT_EQ(ztv::Allocations().liveBlocks, live);

    ztv::FailAllocationAfter(1);
    EXPECT_THROW(made.reset(new Reference), std::bad_alloc);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(ztv::Allocations().liveBlocks, live);
}

}  // namespace
