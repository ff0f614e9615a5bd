// Where ownership passes between the driver, the library and the stand-in host, while the k-th
// operator new of the process throws, for k = 0, 1, ... until the step completes: the driver holding
// what a factory made, and the host recording the equations and calls a model writes. Whatever
// throws, once the object is released the host allocator's ledger is as it was before the life.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "product.h"
#include "protocol.h"
#include "replaced_new.h"
#include "resolve.h"
#include "tessel/frame/container.h"
#include "test_types.h"
#include "ztvexp/alloc.h"

namespace {

// A program's replaced operator new does not reach the DLLs of a Windows process: native only.
#if !defined(_WIN32)
// No step here comes near this many allocations; past it the sweep would not end.
constexpr int64_t kMaxNews = 200000;

// Disarms the throwing operator new; whether it threw.
bool Disarm() { return testing_support::g_newsUntilThrow.exchange(-1) < 0; }

// Runs step with the k-th operator new throwing for k = 0, 1, ... until its armed part makes fewer
// than k + 1 (the step returns true when the throw never came); after each life the ledger holds what
// it held before. The lives in which the throw came.
template <class Step>
int64_t Sweep(const std::string& what, Step&& step) {
    SCOPED_TRACE(what);
    int64_t threw = 0;
    for (int64_t k = 0; k < kMaxNews; ++k) {
        const uint64_t before = ztv::Allocations().liveBlocks;
        bool completed = false;
        try {
            completed = step(k);
        } catch (const std::bad_alloc&) {
        } catch (const host::Failure&) {
        }
        threw += !completed;
        Disarm();
        EXPECT_EQ(ztv::Allocations().liveBlocks, before) << "operator new " << k << " threw";
        if (completed || ::testing::Test::HasFailure()) return threw;
    }
    ADD_FAILURE() << "still failing after " << kMaxNews;
    return threw;
}

// Every factory type made as the driver makes it: the factory's object goes back whichever allocation
// of the making throws, the holder's own among them.
TEST(NewFailure, MakingEveryTypeGivesBackWhatTheFactoryMade) {
    const host::Product product(TESSEL_LIBRARY_PATH);
    ASSERT_FALSE(product.Types().empty());
    for (const std::string& type : product.Types()) {
        Sweep(type, [&](int64_t k) {
            testing_support::g_newsUntilThrow = k;
            host::Subject subject = product.Make(type);
            const bool threw = Disarm();
            subject.Release();
            return !threw;
        });
        if (::testing::Test::HasFailure()) return;
    }
}

// The first passes over the equations of types that call procedures, sized and assigned before: every
// equation and call the host was handed is freed with the model, whichever recording throws.
TEST(NewFailure, RecordingEquationsAndCallsKeepsNothingAfterRelease) {
    const host::Product product(TESSEL_LIBRARY_PATH);
    struct Case {
        std::string type;
        host::Factory factory;
        std::string components;
        std::vector<std::string> sets;
    };
    const Case cases[] = {
        {"TESTPROCS", tessel::frame::Factory<QX_TESTPROCS>, "A,B,C", {}},
        {"TESTPROCSTRUCT", tessel::frame::Factory<QX_TESTPROCSTRUCT>, "", {}},
        {"PROPS_FLASH2", product.library->FindFactory("PROPS_FLASH2"), "A,B", {"FLASHBASIS=Procedure"}},
        {"PROPS_LLE", product.library->FindFactory("PROPS_LLE"), "A,B", {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.factory, nullptr) << c.type;
        const int64_t threw = Sweep(c.type, [&](int64_t k) {
            host::Resolver resolver(*product.library, product.exports);   // outlives the model
            host::Made made(host::Create(c.factory, c.type));
            QX_ModelType* model = host::AsModel(made.get());
            if (!model) {
                ADD_FAILURE() << "no model";
                return true;
            }
            const KWValue components = host::ParseComponents(c.components);
            ztv::SetRunComponents(components);
            host::SetComponents(*model, components);
            resolver.SetComponents(components);
            host::SizeAndAssign(*model, &resolver, nullptr, c.sets);
            // The host's records are at their first size: each equation and call kept may need room.
            testing_support::g_newsUntilThrow = k;
            host::WriteEquations(*model, 0);
            const bool fired = Disarm();
            made.Release();
            resolver.Release();
            return !fired;
        });
        EXPECT_GT(threw, 0) << c.type;   // it failed somewhere first
        ::testing::Test::RecordProperty(c.type, std::to_string(threw));   // for the test's record
        if (::testing::Test::HasFailure()) return;
    }
}
#endif

}  // namespace
