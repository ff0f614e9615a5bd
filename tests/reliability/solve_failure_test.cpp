// The driver's own calls into the library and its routines while the k-th allocation of a solve
// fails (the host allocator's, or operator new): the flashes' start from their routines, Newton, and
// the stability test of the solution, as `tessel-host solve` runs them. Each life ends as the clean
// one does (the same unknowns at the same values, the same stability), or with one line as the
// driver ends it (a Failure, exit 2; an unsolved system, exit 3); never with another state, and
// never with a host block left or the routines' component list left open after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "product.h"
#include "protocol.h"
#include "replaced_new.h"
#include "solve.h"
#include "stability.h"
#include "steady.h"
#include "support.h"
#include "tessel/base/errors.h"
#include "ztvexp/alloc.h"
#include "ztvexp/members.h"
#include "ztvexp/notices.h"
#include "ztvexp/objects.h"
#include "ztvexp/procedure.h"
#include "ztvexp/recorder.h"

namespace {

using testing_support::HostTest;

struct Life {
    enum End { Solved, Failed, Unsolved } end = Solved;
    std::string line;                     // the one line of a run that ended without a solution
    std::map<std::string, double> values; // every unknown at the solution
    std::string stability;                // what the stability test said
    uint64_t injected = 0;                // allocations made to fail
    int64_t leftBlocks = 0;               // live blocks after the run, less those before it
    bool listLeftOpen = false;            // the routines' component list still open after it
};

std::string StabilityText(const host::Stability& s) {
    std::string text;
    for (const host::Instability& u : s.unstable) text += u.model + " " + u.phase + " forms " + u.forms + "; ";
    for (const host::Untested& u : s.untested) text += u.model + " untested: " + u.why + "; ";
    return text.empty() ? "stable" : text;
}

// What fails: the host allocator's k-th block, as a null block or by throwing std::bad_alloc, or the
// process's k-th operator new (the routines' own memory among it).
enum class Injected { Null, Throwing, New };

// One solve as the driver runs it, the k-th allocation from its start failing (0: none) in the way
// given.
Life Live(const host::Product& product, const std::string& type, const host::Options& options, uint64_t k, Injected how) {
    Life life;
    const uint64_t liveBefore = ztv::Allocations().liveBlocks, failuresBefore = ztv::Allocations().failures;
    if (how == Injected::New) {
        testing_support::g_newsUntilThrow = k ? int64_t(k) - 1 : -1;
    } else {
        ztv::SetAllocationFailure(how == Injected::Throwing ? ztv::AllocationFailure::Throw : ztv::AllocationFailure::Null);
        ztv::FailAllocationAfter(k);
    }
    try {
        host::SteadyState steady(product, type, options);
        if (!steady.Refusals().empty()) {
            life.end = Life::Unsolved;
            life.line = host::RefusalText(steady.Refusals().front(), type);
        } else {
            const host::SolveResult result = steady.Solve();
            const host::Stability stability = host::TestStability(product, steady.Model(), options);
            host::EquationSystem& system = steady.System();
            // The torn calls' outputs are the local models' data-set handles, new in every run.
            std::vector<char> handle(system.Columns(), 0);
            for (const host::EquationSystem::Torn& t : system.TornRows()) handle[size_t(t.column)] = 1;
            for (size_t c = 0; c < system.Columns(); ++c)
                if (!handle[c]) life.values[ztv::PathOf(&system.Unknown(c))] = system.Unknown(c).v();
            life.stability = StabilityText(stability);
            (void)result;
        }
    } catch (const host::SolveFailure& e) {
        life.end = Life::Unsolved;
        life.line = e.what();
    } catch (const host::Failure& e) {
        life.end = Life::Failed;
        life.line = e.what();
    } catch (const std::bad_alloc&) {
        life.end = Life::Failed;
        life.line = "out of memory";
    }
    ztv::FailAllocationAfter(0);
    ztv::SetAllocationFailure(ztv::AllocationFailure::Null);
    life.injected = how == Injected::New ? k > 0 && testing_support::g_newsUntilThrow.exchange(-1) < 0
                                         : ztv::Allocations().failures - failuresBefore;
    // What a batch frees after each run.
    ztv::ClearLog();
    ztv::ClearGlobalStructures();
    ztv::ForgetNotices();
    ztv::ReleaseRoutineRecords();
    life.listLeftOpen = ztv::PropertiesComponentCount() >= 0;
    life.leftBlocks = int64_t(ztv::Allocations().liveBlocks) - int64_t(liveBefore);
    TesselLastError();
    return life;
}

// What is wrong with a life whose allocation k failed, against the clean life; empty when nothing.
std::string Fault(const Life& life, const Life& clean) {
    if (life.leftBlocks != 0) return std::to_string(life.leftBlocks) + " host blocks left after the run";
    if (life.listLeftOpen) return "the routines' component list left open";
    if (life.end != Life::Solved) {
        if (life.line.empty()) return "an end without a line";
        if (life.line.find('\n') != std::string::npos) return "an end in more than one line: " + life.line;
        return "";
    }
    if (life.stability != clean.stability) return "the stability test said \"" + life.stability + "\" where a clean run says \"" + clean.stability + "\"";
    if (life.values.size() != clean.values.size()) return "another set of unknowns";
    for (const auto& [path, value] : clean.values) {
        const auto at = life.values.find(path);
        if (at == life.values.end()) return "no unknown " + path;
        if (!(std::fabs(at->second - value) <= 1e-7 * std::max(1.0, std::fabs(value))))
            return "another state: " + path + " " + std::to_string(at->second) + " where a clean run has " + std::to_string(value);
    }
    return "";
}

struct Case {
    const char* name;
    const char* type;
    host::Options options;
};

std::vector<std::string> Fixed(const std::vector<std::string>& components, const std::vector<double>& z, double t) {
    std::vector<std::string> sets{"T.SPEC=4", "T=" + std::to_string(t), "P.SPEC=4", "P=1.01325"};
    for (size_t i = 0; i < components.size(); ++i) {
        sets.push_back("Z(\"" + components[i] + "\").SPEC=4");
        sets.push_back("Z(\"" + components[i] + "\")=" + std::to_string(z[i]));
    }
    return sets;
}

std::vector<std::string> Local(std::vector<std::string> sets) {
    sets.push_back("PROPMODE=Local");
    return sets;
}

// Lives sampled: every allocation of the host's ledger would take some 2,800 lives a kind, every
// operator new some 180,000 (a solve and its stability test make tens of thousands). The strides are
// prime, so that the lives fall on every kind of step; TESSEL_SWEEP_STRIDE=1 sweeps every one (by
// hand: a minute for the ledger's, hours for operator new).
uint64_t Stride(Injected how) {
    if (const char* given = std::getenv("TESSEL_SWEEP_STRIDE")) return std::max<uint64_t>(1, std::strtoull(given, nullptr, 10));
    return how == Injected::New ? 1499 : 17;
}

class SolveFailure : public HostTest, public ::testing::WithParamInterface<Injected> {
protected:
    host::Product product{TESSEL_LIBRARY_PATH};
};

TEST_P(SolveFailure, EveryInjectedFailureEndsInOneLineOrTheCleanAnswer) {
    const std::vector<std::string> btw{"BENZENE", "TOLUENE", "WATER"}, bt{"BENZENE", "TOLUENE"}, bw{"BENZENE", "WATER"};
    const std::vector<double> thirds(3, 1.0 / 3), halves(2, 0.5);
    const Case cases[] = {
        {"three-phase flash", "PROPS_FLASH3", {std::string("BENZENE,TOLUENE,WATER"), Fixed(btw, thirds, 50.0)}},
        {"three-phase flash on its local models", "PROPS_FLASH3", {std::string("BENZENE,TOLUENE,WATER"), Local(Fixed(btw, thirds, 50.0))}},
        {"liquid-liquid split", "PROPS_LLE", {std::string("BENZENE,WATER"), Fixed(bw, halves, 25.0)}},
        {"two-phase flash", "PROPS_FLASH2", {std::string("BENZENE,TOLUENE"), Fixed(bt, halves, 95.0)}},
    };
    const uint64_t stride = Stride(GetParam());
    uint64_t lives = 0, ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Life clean = Live(product, c.type, c.options, 0, GetParam());
        ASSERT_EQ(clean.end, Life::Solved) << clean.line;
        ASSERT_EQ(clean.leftBlocks, 0);
        ASSERT_EQ(clean.stability, "stable");
        for (uint64_t k = 1;; k += stride) {
            const Life life = Live(product, c.type, c.options, k, GetParam());
            if (life.injected == 0) break;   // the run made fewer allocations
            ++lives;
            ended += life.end != Life::Solved;
            const std::string fault = Fault(life, clean);
            if (!fault.empty()) {
                ADD_FAILURE() << "allocation " << k << " failed: " << fault << (life.line.empty() ? "" : " (" + life.line + ")");
                break;
            }
        }
    }
    RecordProperty("lives", std::to_string(lives));
    RecordProperty("endedInOneLine", std::to_string(ended));
}

INSTANTIATE_TEST_SUITE_P(Allocators, SolveFailure, ::testing::Values(Injected::Null, Injected::Throwing, Injected::New),
                         [](const auto& info) {
                             return info.param == Injected::Null ? "Null" : info.param == Injected::Throwing ? "Throwing" : "New";
                         });

}  // namespace

namespace {

// The fits' precalls (a host's refit of the local models before an iteration), each host allocation
// of one failing in turn: the system fails with the error, and the run's release frees every block.
TEST_F(HostTest, AFitsPrecallWithoutMemoryFailsTheSystemAndFreesEverything) {
    const host::Product product{TESSEL_LIBRARY_PATH};
    for (const auto& [type, components] : {std::pair{"PROPS_FLASH3", std::vector<std::string>{"BENZENE", "TOLUENE", "WATER"}},
                                           std::pair{"PROPS_LLE", std::vector<std::string>{"BENZENE", "WATER"}}}) {
        SCOPED_TRACE(type);
        std::string list;
        for (const std::string& c : components) list += (list.empty() ? "" : ",") + c;
        const host::Options options{list, Local(Fixed(components, std::vector<double>(components.size(), 1.0 / double(components.size())), 25.0))};
        uint64_t refused = 0;
        // k = 0 fails nothing: the routine libraries are loaded then, as the driver loads them first.
        for (uint64_t k = 0; k < 10000; ++k) {
            const uint64_t liveBefore = ztv::Allocations().liveBlocks;
            bool injected = false;
            {
                host::SteadyState steady(product, type, options);
                host::EquationSystem& system = steady.System();
                ASSERT_FALSE(system.TornRows().empty());
                testing_support::g_newsUntilThrow = k ? int64_t(k) - 1 : -1;
                bool refitted = false, threw = false;
                try {
                    refitted = system.Refit();
                } catch (const std::bad_alloc&) {
                    threw = true;   // the host's own memory: the driver says so, in one line
                }
                injected = testing_support::g_newsUntilThrow.exchange(-1) < 0 && k > 0;
                if (injected && !threw) {
                    ++refused;
                    EXPECT_FALSE(refitted) << k;
                    EXPECT_THAT(system.Fault(), ::testing::HasSubstr("out of memory")) << k;
                }
            }
            ztv::ClearLog();
            ztv::ClearGlobalStructures();
            ztv::ReleaseRoutineRecords();
            TesselLastError();
            EXPECT_EQ(ztv::Allocations().liveBlocks, liveBefore) << "allocation " << k << " of the precalls failed";
            if (k > 0 && !injected) break;
        }
        EXPECT_GT(refused, 0u);
    }
}

}  // namespace

namespace {

// The first load of a routine library, each operator new of its search and load failing in turn:
// each ends in std::bad_alloc, which the driver and the library's edge report as out of memory in
// one line, or in the library found; never in "not found", and never in the end of the process (the
// standard library's directory iterator allocates inside noexcept functions). A process keeps the
// routine libraries it loads, so this runs in a child started afresh, which has loaded none.
TEST(RoutineLibraries, EveryFailedAllocationOfTheirFirstLoadIsOutOfMemory) {
    auto child = [] {
        int faults = 0;
        for (const char* library : {"jqp", "QXPropMod"}) {
            for (int64_t k = 1;; ++k) {
                testing_support::g_newsUntilThrow = k - 1;
                std::string error;
                void* found = nullptr;
                bool threw = false;
                try {
                    found = ztv::FindRoutineSymbol(library, "RoutineCallLog", &error);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
                const bool injected = testing_support::g_newsUntilThrow.exchange(-1) < 0;
                if (!threw && !found) {
                    ++faults;
                    std::fprintf(stderr, "%s, allocation %lld failing: %s\n", library, static_cast<long long>(k), error.c_str());
                }
                if (injected) continue;
                // The load made fewer allocations, and found the library: it failed at every one
                // before.
                if (k == 1) ++faults, std::fprintf(stderr, "%s: the load made no allocation to fail\n", library);
                break;
            }
        }
        std::exit(faults == 0 ? 0 : 1);
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
