// What the host stand-in keeps for the run a thread drives: a thread records into its own log, its
// hooks act on its own calls, and the lists and structures it names are its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support.h"

namespace {

using testing_support::HostTest;

class PerThread : public HostTest {};

// What a thread's host holds after it made an object and named a list and a structure.
struct Seen {
    size_t registrations = 0;
    bool hooked = false, listed = false, named = false;
    QX_AssignStatus status = 0;
};

Seen Look(QX_GENERICSTRUCTURE& structure) {
    Seen s;
    s.registrations = ztv::Recorder().registrations.size();
    s.hooked = ztv::TestHooks().assignStatus.has_value() || stratum::TestHooks().setUpEquations.has_value();
    s.listed = ztv::FindComponentList("MINE") != nullptr;
    s.named = ztv::FindGlobalStructure("MINE") == &structure;
    QX_Value value(2.0, 0u);
    QX_REALVARIABLE variable(true);
    s.status = variable.Assign(&value);
    return s;
}

TEST_F(PerThread, EachThreadHasItsOwnLogHooksListsAndStructures) {
    QX_GENERICSTRUCTURE mine(true, nullptr);   // registers its component list on this thread
    ztv::TestHooks().assignStatus = -3;
    stratum::TestHooks().setUpEquations = 5;
    KWValue components;
    components += "A";
    ztv::SetComponentList("MINE", components);
    ztv::NameGlobalStructure("MINE", &mine);

    Seen other;
    std::thread([&] {
        QX_GENERICSTRUCTURE theirs(true, nullptr);
        other = Look(mine);
        ztv::ClearLog();   // the other thread's only
    }).join();
    EXPECT_EQ(other.registrations, 1u);   // its own structure's component list, none of this thread's
    EXPECT_FALSE(other.hooked);
    EXPECT_FALSE(other.listed);
    EXPECT_FALSE(other.named);
    EXPECT_EQ(other.status, 0);

    const Seen here = Look(mine);
    EXPECT_EQ(here.registrations, 1u);
    EXPECT_TRUE(here.hooked);
    EXPECT_TRUE(here.listed);
    EXPECT_TRUE(here.named);
    EXPECT_EQ(here.status, -3);
    ztv::NameGlobalStructure("MINE", nullptr);
}

// Threads that end together each find their thread_local objects whole in their destructors, their
// storage still their own (the Windows build's emulated thread-locals once freed it first, and the other
// threads' ends then took it again).
struct Checked {
    static constexpr long kWhole = 0x5eed5eed;
    long mark = kWhole;
    std::vector<double> values;
    ~Checked() {
        bool whole = mark == kWhole;
        for (double v : values) whole = whole && v == 1.0;
        if (!whole) ++broken;
        ++ended;
    }
    static inline std::atomic<int> broken{0}, ended{0};
};

TEST(ThreadEnd, ThreadLocalsAreDestroyedInTheirOwnStorage) {
    constexpr int kRounds = 200, kThreads = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([i] {
                thread_local Checked mine;
                mine.values.assign(16 + i, 1.0);
            });
        for (std::thread& t : threads) t.join();
    }
    EXPECT_EQ(Checked::ended.load(), kRounds * kThreads);
    EXPECT_EQ(Checked::broken.load(), 0);
}

}  // namespace
