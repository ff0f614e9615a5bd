// What the library exports, and what one object costs the host allocator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "support.h"
#include "tessel/base/errors.h"
#include "tessel/frame/heat.h"
#include "tessel/frame/resource.h"
#include "tessel/frame/work.h"

// Imported as the library exports them: on Windows data from a DLL needs dllimport.
extern "C" {
TESSEL_API QX_Containable* WORKSTREAMFactory();
TESSEL_API QX_Containable* HEATSTREAMFactory();
TESSEL_API void* WORKSTREAMPropertyInfo();
TESSEL_API void* HEATSTREAMPropertyInfo();
extern TESSEL_API unsigned char _CompatibilityWORKSTREAM[16];
extern TESSEL_API unsigned char _JacDataWORKSTREAM[16];
extern TESSEL_API unsigned char _CompatibilityHEATSTREAM[16];
extern TESSEL_API unsigned char _JacDataHEATSTREAM[16];
}

namespace {

using testing_support::HostTest;
using testing_support::RunEquations;

class Exports : public HostTest {};

struct Factory {
    const char* name;
    QX_Containable* (*make)();
    void* (*info)();
    unsigned char* compatibility;
    unsigned char* jacData;
} const kFactories[] = {
    {"WORKSTREAM", WORKSTREAMFactory, WORKSTREAMPropertyInfo, _CompatibilityWORKSTREAM, _JacDataWORKSTREAM},
    {"HEATSTREAM", HEATSTREAMFactory, HEATSTREAMPropertyInfo, _CompatibilityHEATSTREAM, _JacDataHEATSTREAM},
};

TEST_F(Exports, FactoryWithoutMemoryReturnsNullAndConstructsNothing) {
    for (const Factory& f : kFactories) {
        ztv::ClearLog();
        ztv::FailAllocationAfter(1);
        EXPECT_EQ(f.make(), nullptr) << f.name;
        EXPECT_TRUE(ztv::Recorder().registrations.empty()) << f.name;
        EXPECT_TRUE(ztv::Recorder().initialisations.empty()) << f.name;
    }
}

// A construction that fails returns the block and no object; the error does not leave the library
// but stays readable, once.
TEST_F(Exports, ThrowingConstructionReturnsTheBlock) {
    for (const Factory& f : kFactories) {
        ztv::TestHooks().throwOnInitialisation = 2;
        QX_Containable* made = nullptr;
        EXPECT_NO_THROW(made = f.make()) << f.name;
        EXPECT_EQ(made, nullptr) << f.name;
        EXPECT_EQ(ztv::Allocations().liveBlocks, 0u) << f.name;
        EXPECT_THAT(std::string(TesselLastError()), ::testing::EndsWith(": host initialisation failed")) << f.name;
        EXPECT_STREQ(TesselLastError(), "") << f.name;
    }
}

// The edge's guards: a value a library error stops is a quiet NaN, a status the library's error status,
// and the error's text, of any kind, waits for one read on its own thread.
TEST_F(Exports, GuardsKeepTheErrorForOneReadPerThread) {
    EXPECT_TRUE(std::isnan(tessel::GuardedValue("SigmaX", []() -> double { throw std::out_of_range("no such key"); })));
    EXPECT_EQ(tessel::Guarded("Step", 7, []() -> int { throw 3; }), 7);
    std::string other;
    std::thread([&] {
        tessel::Guarded("Elsewhere", 0, []() -> int { throw std::bad_alloc(); });
        other = TesselLastError();
    }).join();
    EXPECT_EQ(other, "Elsewhere: out of memory");
    EXPECT_STREQ(TesselLastError(), "Step: an error of unknown kind");
    EXPECT_STREQ(TesselLastError(), "");
    EXPECT_EQ(tessel::Guarded("Fine", 0, [] { return 5; }), 5);
    EXPECT_STREQ(TesselLastError(), "");
}

TEST_F(Exports, PropertyInfoAndDataBlocks) {
    for (const Factory& f : kFactories) {
        auto* word = static_cast<uint64_t*>(f.info());
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(*word, 0u);
        EXPECT_EQ(f.info(), word) << f.name;
        QX_Containable* o = f.make();
        o->Release();
        EXPECT_EQ(*word, 0u);
        unsigned char zero[16] = {};
        EXPECT_EQ(std::memcmp(f.compatibility, zero, 16), 0);
        EXPECT_EQ(std::memcmp(f.jacData, zero, 16), 0);
    }
    EXPECT_NE(WORKSTREAMPropertyInfo(), HEATSTREAMPropertyInfo());
}

#if !defined(_WIN32)   // a Windows build carries the text as a resource: tests/windows reads it there
TEST_F(Exports, ResourceIsThreeCrlfLines) {
    EXPECT_STREQ(TesselResourceContentXml,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZTVExpDLLRscContent>\r\n</ZTVExpDLLRscContent>\r\n");
}
#endif

// One block per factory-made object; the protocol itself allocates nothing.
TEST_F(Exports, ProtocolAllocatesNothingBeyondTheObject) {
    for (const Factory& f : kFactories) {
        ztv::ResetAllocationCounters();
        QX_Containable* o = f.make();
        auto& m = *dynamic_cast<QX_ModelType*>(o);
        EXPECT_EQ(ztv::AllocationCalls(), 1u) << f.name;
        for (int round = 0; round < 3; ++round) {
            m.SetDims();
            m.ExecuteAssignments(1, 0);
            RunEquations(m);
        }
        EXPECT_EQ(ztv::AllocationCalls(), 1u) << f.name;
        o->Release();
        EXPECT_EQ(ztv::Allocations().liveBlocks, 0u);
    }
}

}  // namespace
