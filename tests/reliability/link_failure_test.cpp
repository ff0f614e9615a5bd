// The driver's linking of a configuration model's structure references while the k-th operator new of
// the process throws, for k = 1, 2, ... until the linking completes: whatever fails, once the driven
// object and the linker are gone the stand-in's registry names no structure, and the next life runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loader.h"
#include "product.h"
#include "protocol.h"
#include "replaced_new.h"
#include "resolve.h"
#include "ztvexp/members.h"

namespace {

// No linking of the type comes near this many allocations; past it the sweep would not end.
constexpr int64_t kMaxNews = 200000;

// A program's replaced operator new does not reach the DLLs of a Windows process: native only.
#if !defined(_WIN32)
TEST(LinkFailure, AStructureLinkingThatFailsLeavesTheRegistryNamingNothing) {
    const host::Product product(TESSEL_LIBRARY_PATH);
    // The configuration model's reference and the one its heat-of-reaction submodel gets, as the
    // first rounds make them.
    const char* names[] = {"IRXNCFG", "CALCDHRXN(1).IRXNCFG"};
    host::Options options;
    options.components = "A,B";
    bool completed = false;
    int64_t k = 0;
    for (; k < kMaxNews && !completed; ++k) {
        SCOPED_TRACE("operator new " + std::to_string(k) + " throws");
        try {
            host::Resolver resolver(*product.library, product.exports);   // outlives the subject
            host::Subject subject = product.Make("ZELRXNCFGMODEL");
            ASSERT_NE(subject.model, nullptr) << subject.problem;
            testing_support::g_newsUntilThrow = k;
            resolver.Link(*subject.model);
            host::Run(*subject.model, options, &resolver);
            testing_support::g_newsUntilThrow = -1;
            completed = true;
            subject.Release();
        } catch (...) {
            testing_support::g_newsUntilThrow = -1;
        }
        for (const char* name : names) EXPECT_EQ(ztv::FindGlobalStructure(name), nullptr) << name;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(completed) << "the linking did not complete within " << kMaxNews << " allocations";
    EXPECT_GT(k, 10);   // it failed somewhere first
}
#endif

}  // namespace
