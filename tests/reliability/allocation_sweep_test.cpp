// Every type the library exports, driven through the driver's steps while the k-th host allocation of
// its life fails, for k = 1, 2, ... until a life runs with nothing left to fail. The host allocator
// fails either way one may: by a null block, or by throwing std::bad_alloc.
//
// A life is the whole tree's, as tessel-host check lives it: the type and every model it holds (plain
// submodels, the elements of its arrays, the instances of its replaceable members), each through both
// passes over its equations and the checker.
//
// What counts as a clear end of a life whose allocation failed:
// - a null result: the factory, or the keyed array that builds a port, gave no object;
// - a Failure from a step, with the error the library kept at its edge (one that crossed the edge,
//   which host::Guard reports as "threw", is a fault);
// - a negative status from SetUpEquations or JacPattern of a model of the tree, with its error text
//   (which makes it a Failure);
// - a life that ends as the clean one does: the same models, objects, programs and counts over the
//   whole tree, no checker findings (the host made what was refused in a later sizing round).
// Whichever it is, releasing the object leaves the allocator's ledger as it was before the life.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "build.h"
#include "exports.h"
#include "loader.h"
#include "protocol.h"
#include "resolve.h"
#include "support.h"
#include "tessel/reactions/configuration.h"
#include "test_types.h"

namespace {

using testing_support::HostTest;

// The library as the driver loads it, with the types it lists.
struct Product {
    std::unique_ptr<host::Library> library = host::Library::Open(TESSEL_LIBRARY_PATH);
    host::Exports exports{host::ListExports(TESSEL_LIBRARY_PATH)};
    std::vector<std::string> factories = host::ListFactoryTypes(TESSEL_LIBRARY_PATH);
    std::vector<std::string> ports = host::ListPortTypes(*library, exports);
};

// A type as the driver makes it: by its factory, or (a port) through its keyed array.
struct Subject {
    std::string type;
    host::Factory factory = nullptr;   // null for a port
};

struct Life {
    enum End { Completed, NullResult, Failed } end = Completed;
    std::string failure;
    std::string refused;                  // the first model of the tree that gave a negative status
    std::vector<std::string> tree;        // per model: its path, counts and programs
    size_t objects = 0;                   // objects of the tree, members and elements included
    std::vector<std::string> problems;    // the checker's, under each model's path
    uint64_t injected = 0;     // allocations made to fail
    int64_t leftBlocks = 0;    // live blocks after release, less those before the life
};

// What goes wrong in a life: the host's k-th allocation gives nothing, or throws, or its k-th
// initialisation of a member throws.
enum class Injected { Allocation, ThrowingAllocation, Exception };

size_t CountObjects(const QX_Containable& object) {
    size_t n = 1;
    for (const QX_Containable* child : object.HostChildren()) n += CountObjects(*child);
    return n;
}

// Every model of the tree through both passes, the type's own first: their counts and programs, the
// checker's findings, and whether any refused.
void WriteTree(QX_ModelType& model, const host::Outcome& own, Life& life) {
    const std::vector<host::TreeModel> tree = host::WriteSubmodelEquations(model, own);
    // A refusal the library gave its words for ends the life as the driver ends it; one without is mute.
    for (const host::Refusal& r : host::Refusals(tree, own)) {
        if (!r.text.empty() && life.end != Life::Failed) {
            life.end = Life::Failed;
            life.failure = r.text;
        }
        if (r.text.empty() && life.refused.empty())
            life.refused = r.operation + " of " + (r.model.empty() ? "the type" : r.model) + " (" + std::to_string(r.status) + ")";
    }
    for (const host::TreeModel& m : tree) {
        const host::Outcome& w = m.written;
        const std::string at = m.path.empty() ? "" : m.path + ": ";
        life.tree.push_back(at + std::to_string(w.equationCount) + " " + std::to_string(w.written) + " " +
                            std::to_string(w.patternEntries));
        for (std::string& text : testing_support::ProgramTexts(*m.model)) life.tree.push_back(at + text);
        if (!life.refused.empty() || life.end == Life::Failed) continue;
        for (std::string& problem : ztv::CheckModel(*m.model, w.equationCount, w.written, w.patternEntries))
            life.problems.push_back(at + problem);
    }
    life.objects = CountObjects(model);
}

// One life of a type as tessel-host check lives it: made, linked, sized and assigned, both passes
// over its equations, checked, released. The k-th allocation, or initialisation, fails (0: none).
Life Live(const Product& product, const Subject& subject, const host::Options& options, uint64_t k,
          Injected what = Injected::Allocation) {
    const std::string& type = subject.type;
    Life life;
    const uint64_t liveBefore = ztv::Allocations().liveBlocks;
    const uint64_t failuresBefore = ztv::Allocations().failures;
    ztv::ClearLog();
    const bool allocation = what != Injected::Exception;
    ztv::SetAllocationFailure(what == Injected::ThrowingAllocation ? ztv::AllocationFailure::Throw
                                                                   : ztv::AllocationFailure::Null);
    if (allocation) ztv::FailAllocationAfter(k);
    else ztv::TestHooks().throwOnInitialisation = int(k);
    try {
        host::Resolver resolver(*product.library, product.exports);   // outlives the subject
        std::unique_ptr<host::Made> made;
        std::unique_ptr<QX_Type> built;
        QX_Containable* object = nullptr;
        if (subject.factory) {
            made = std::make_unique<host::Made>(host::Create(subject.factory, type));
            object = made->get();
        } else {
            built.reset(host::NewThroughArray(*product.library, product.exports, host::kClassPrefix + type));
            object = built.get();
        }
        if (!object) {
            life.end = Life::NullResult;
        } else {
            QX_ModelType* model = host::AsModel(object);
            if (!model) throw host::Failure(type + " is not a model or port type");
            WriteTree(*model, host::Run(*model, options, &resolver), life);
            if (made) made->Release();
            built.reset();
        }
        resolver.Release();
    } catch (const host::Failure& e) {
        life.end = Life::Failed;
        life.failure = e.what();
    }
    ztv::FailAllocationAfter(0);
    ztv::SetAllocationFailure(ztv::AllocationFailure::Null);
    if (allocation) {
        life.injected = ztv::Allocations().failures - failuresBefore;
    } else {
        life.injected = k > 0 && ztv::TestHooks().throwOnInitialisation == 0;
        ztv::TestHooks().throwOnInitialisation = 0;
    }
    life.leftBlocks = int64_t(ztv::Allocations().liveBlocks) - int64_t(liveBefore);
    return life;
}

// What is wrong with a life whose allocation k failed, against the clean life; empty when nothing.
std::string Fault(const Life& life, const Life& clean) {
    if (life.leftBlocks != 0) return std::to_string(life.leftBlocks) + " blocks left allocated after release";
    if (life.end == Life::NullResult) return "";
    // The library ends its own errors at its edge; the driver says "threw" only of one that crossed,
    // of an object of the stand-in host's that the driver built itself ("QX_STRINGPARAMETER threw"), or
    // of a constructor, which ends a failure by passing it on ("QX_PRESSURE::QX_PRESSURE(bool) threw").
    static const std::regex hostBuild(R"((^|: )QX_[A-Z_0-9]+(::QX_[A-Z_0-9]+\(bool\))? threw: )");
    if (life.end == Life::Failed && life.failure.find(" threw") != std::string::npos &&
        !std::regex_search(life.failure, hostBuild))
        return "an error crossed the library's edge: " + life.failure;
    if (life.end == Life::Failed) return life.failure.empty() ? "a failure with no message" : "";
    // A status the library kept an error for ends as a Failure with that text: one without is mute.
    if (!life.refused.empty()) return "a negative status with no error text: " + life.refused;
    if (life.objects != clean.objects)
        return "a refused allocation left " + std::to_string(clean.objects) + " objects " +
               std::to_string(life.objects) + ", unannounced";
    if (life.tree != clean.tree) {
        const auto [a, b] = std::mismatch(life.tree.begin(), life.tree.end(), clean.tree.begin(), clean.tree.end());
        return "a refused allocation changed the result unannounced: \"" + (a == life.tree.end() ? "" : *a) +
               "\" where a clean life has \"" + (b == clean.tree.end() ? "" : *b) + "\"";
    }
    if (!life.problems.empty()) return "checker: " + life.problems.front();
    return "";
}

// No type's life comes near this many allocations; past it the sweep would not end.
constexpr uint64_t kMaxAllocations = 100000;

class AllocationSweep : public HostTest {
protected:
    // Sweeps one type; stops at its first fault.
    void Sweep(const Subject& subject, const host::Options& options, Injected what = Injected::Allocation) {
        SCOPED_TRACE(subject.type);
        const Life clean = Live(product, subject, options, 0, what);
        ASSERT_EQ(clean.end, Life::Completed) << clean.failure;
        ASSERT_THAT(clean.problems, ::testing::IsEmpty());
        ASSERT_EQ(clean.leftBlocks, 0);
        const char* kind = what == Injected::Allocation           ? "allocation "
                           : what == Injected::ThrowingAllocation ? "throwing allocation "
                                                                  : "initialisation ";
        for (uint64_t k = 1; k <= kMaxAllocations; ++k) {
            const Life life = Live(product, subject, options, k, what);
            ++lives;
            if (life.injected == 0) {   // the life made fewer than k allocations or initialisations
                EXPECT_EQ(Fault(life, clean), "") << "with nothing failing";
                return;
            }
            const std::string fault = Fault(life, clean);
            if (!fault.empty()) {
                ADD_FAILURE() << kind << k << " failed: " << fault;
                return;
            }
        }
        ADD_FAILURE() << "still failing after " << kMaxAllocations;
    }

    // The lives swept, for the test's record (--gtest_output=xml).
    void TearDown() override {
        RecordProperty("lives", std::to_string(lives));
        HostTest::TearDown();
    }

    Product product;
    uint64_t lives = 0;
};

const host::Options kOptionCases[] = {{}, {std::string("A,B,C"), {}, 0}};

// Both kinds of failing allocator, over both option cases: a null block, and std::bad_alloc.
class EveryAllocator : public AllocationSweep, public ::testing::WithParamInterface<Injected> {};

TEST_P(EveryAllocator, EveryExportedTypeEndsClearlyAndFreesEverythingWhicheverAllocationFails) {
    // Without the lists there is nothing to sweep; both kinds of type must be found.
    ASSERT_THAT(product.factories, ::testing::Not(::testing::IsEmpty()));
    ASSERT_THAT(product.ports, ::testing::Not(::testing::IsEmpty()));
    for (const host::Options& options : kOptionCases) {
        SCOPED_TRACE(options.components ? "components " + *options.components : "default options");
        for (const std::string& type : product.factories) {
            const host::Factory factory = product.library->FindFactory(type);
            ASSERT_NE(factory, nullptr) << type;
            Sweep({type, factory}, options, GetParam());
        }
        for (const std::string& type : product.ports) Sweep({type}, options, GetParam());
    }
}
INSTANTIATE_TEST_SUITE_P(Allocators, EveryAllocator, ::testing::Values(Injected::Allocation, Injected::ThrowingAllocation),
                         [](const auto& info) { return info.param == Injected::Allocation ? "Null" : "Throwing"; });

// A factory whose block the host allocator refuses, by a null block or by throwing: no object, and
// the error's text, for every factory type.
TEST_P(EveryAllocator, EveryFactoryWithoutItsBlockGivesNullAndTheText) {
    const ztv::AllocationFailure kind =
        GetParam() == Injected::Allocation ? ztv::AllocationFailure::Null : ztv::AllocationFailure::Throw;
    for (const std::string& type : product.factories) {
        const host::Factory factory = product.library->FindFactory(type);
        ztv::SetAllocationFailure(kind);
        ztv::FailAllocationAfter(1);
        QX_Containable* object = nullptr;
        EXPECT_NO_THROW(object = factory()) << type;
        ztv::FailAllocationAfter(0);
        ztv::SetAllocationFailure(ztv::AllocationFailure::Null);
        EXPECT_EQ(object, nullptr) << type;
        EXPECT_THAT(std::string(TesselLastError()), ::testing::EndsWith(type + "\tV12: out of memory")) << type;
    }
}

// The same with the host throwing from its k-th initialisation of a member: the exception ends at
// the library's edge, the life ends clearly and frees everything.
TEST_F(AllocationSweep, EveryExportedTypeStopsAHostExceptionAtItsEdge) {
    for (const host::Options& options : kOptionCases) {
        SCOPED_TRACE(options.components ? "components " + *options.components : "default options");
        for (const std::string& type : product.factories)
            Sweep({type, product.library->FindFactory(type)}, options, Injected::Exception);
        for (const std::string& type : product.ports) Sweep({type}, options, Injected::Exception);
    }
}

// Until an exported type calls procedures, the test types carry their allocations through the sweep:
// the procedure objects, their work arrays and lists, their equation objects.
TEST_F(AllocationSweep, TypesWithProcedureCallsToo) {
    for (const host::Options& options : kOptionCases) {
        SCOPED_TRACE(options.components ? "components " + *options.components : "default options");
        Sweep({"TESTPROCS", tessel::frame::Factory<QX_TESTPROCS>}, options);
        Sweep({"TESTPROCSTRUCT", tessel::frame::Factory<QX_TESTPROCSTRUCT>}, options);
    }
}

// The stream sensor with its flash, every property call and the polymer ties: a procedure object,
// the submodel or any of its parts that cannot be had ends the life clearly and frees the rest.
TEST_F(AllocationSweep, StreamSensorWithItsFlashAndEveryCall) {
    const host::Factory factory = product.library->FindFactory("STRMSENSOR");
    ASSERT_NE(factory, nullptr);
    const host::Options options{
        std::string("A,B"),
        {"PROPERTYLIST=ASTM D1160 Temperature,ASTM D86 Temperature,Cetane Number,Critical Pressure,"
         "Critical Temperature,Cumulative flows,Dew Temperature,Dynamic Viscosity,Entropy,Heat Capacity,"
         "Low Heating Values,pH,Reid Vapor Pressure,Specific Gravity (60/60 F),Thermal Conductivity,"
         "True Composition,Vapor Pressure,Watson UOP K-factor",
         "CALCPHASEPROPS=Yes", "POLYMER_IN_STREAM=Yes", "SEGMENTS=S1"},
        0};
    Sweep({"STRMSENSOR", factory}, options);
}

}  // namespace

namespace {

class RefusedSubmodel : public HostTest, public ::testing::WithParamInterface<ztv::AllocationFailure> {};

// A submodel its array cannot have: the holder's next passes refuse with the out-of-memory status and
// the array's name, and go on once the host's next sizing could make it.
TEST_P(RefusedSubmodel, IsAStatusWithTheArraysNameNeverASilentGap) {
    QX_ZELRXNPARAMUNION u;
    ASSERT_TRUE(u.RXNCLASS.SetFromText(QX_AttributeKind::Value, "PowerLaw"));
    u.RXNCLASS.FixAttribute(QX_AttributeKind::Value);
    u.SetDims();
    ASSERT_GE(u.ExecuteAssignments(1, 0), 0);   // the index set now holds 1: the next sizing makes POWERLAW(1)
    ztv::SetAllocationFailure(GetParam());
    ztv::FailAllocationAfter(1);
    u.SetDims();
    ztv::FailAllocationAfter(0);
    ztv::SetAllocationFailure(ztv::AllocationFailure::Null);
    TesselLastError();
    ASSERT_EQ(u.POWERLAW.Count(), 0);
    EXPECT_EQ(u.ExecuteAssignments(1, 0), ztv::kHostOutOfMemory);
    EXPECT_STREQ(TesselLastError(), "ExecuteAssignments of ZELRXNPARAMUNION: POWERLAW: 1 element could not be made");
    QX_ModelType::m_stLastGroup = 0;
    EXPECT_EQ(ztv::RunSetUpEquations(u), ztv::kHostOutOfMemory);
    EXPECT_STREQ(TesselLastError(), "SetUpEquations of ZELRXNPARAMUNION: POWERLAW: 1 element could not be made");
    u.SetDims();
    EXPECT_EQ(u.POWERLAW.Count(), 1);
    EXPECT_GE(u.ExecuteAssignments(1, 0), 0);
    EXPECT_GE(ztv::RunSetUpEquations(u), 0);
    EXPECT_STREQ(TesselLastError(), "");
}
INSTANTIATE_TEST_SUITE_P(Allocators, RefusedSubmodel,
                         ::testing::Values(ztv::AllocationFailure::Null, ztv::AllocationFailure::Throw),
                         [](const auto& info) { return info.param == ztv::AllocationFailure::Null ? "Null" : "Throwing"; });

}  // namespace
