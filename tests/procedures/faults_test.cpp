// Faults the procedure machinery guards against: allocations the host refuses, a zero step, failed
// calls that must not be served or cached later, the scratch word, write-back while perturbing,
// index lists that do not fit, a pattern that changed, and a type whose procedure cannot be made.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "probes.h"
#include "test_types.h"

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

namespace {

class Faults : public ProcedureTest {};

// The 16-argument index lists: a refused allocation fails the request and calls nothing; the next
// request, with memory, builds them and calls.
TEST_F(Faults, IndexListsWithoutMemory) {
    auto a = Variable(1.0), b = Variable(2.0), c = Variable(3.0), y = Variable(0.0);
    Made<ProbeQuad16D> p(Scalars({a.get(), b.get(), c.get(), y.get()}));
    ztv::FailAllocationAfter(2);   // the second list
    int status = 0;
    p.Residuals(&status);
    EXPECT_EQ(status, tessel::procedures::kNoMemory);
    EXPECT_EQ(log.total, 0u);
    EXPECT_EQ(p->derivRows, nullptr);
    EXPECT_EQ(p->derivCols, nullptr);
    EXPECT_THAT(p.Residuals(&status), ElementsAre(-(1 + 8 + 27) / 2.0));   // same inputs: it calls now
    EXPECT_EQ(status, 0);
    EXPECT_THAT(log.calls[0].derivRows, ElementsAre(1, 1, 1));
}

// Lists sized by what they hold: a host count that does not fit them is refused, never overrun.
TEST_F(Faults, IndexListsThatDoNotFitTheHostsCount) {
    auto a = Variable(1.0), b = Variable(2.0), c = Variable(3.0), y = Variable(0.0);
    Made<ProbeQuad16D> p(Scalars({a.get(), b.get(), c.get(), y.get()}));
    p->derivCount = 2;
    int status = 0;
    p.Residuals(&status);
    EXPECT_EQ(status, tessel::procedures::kIndexLists);
    EXPECT_EQ(log.total, 0u);
    p->derivCount = 3;
    p.Residuals(&status);
    EXPECT_EQ(status, 0);
}

// The derivative cache and the saved outputs: a refused allocation fails the request, leaves zeros
// (not stale memory) in the rows, and the next request computes.
TEST_F(Faults, DerivativeArraysWithoutMemory) {
    for (uint64_t refused : {1u, 2u}) {   // the cache, then the saved outputs
        log.Clear();
        auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
        Made<ProbeQuad16> p(Scalars({a.get(), 0.0, b.get(), y.get()}));
        p.Residuals();
        ztv::FailAllocationAfter(refused);
        int status = 0;
        EXPECT_THAT(p.Jacobian(&status), ElementsAre(1.0, 0.0, 0.0)) << refused;
        EXPECT_EQ(status, tessel::procedures::kNoMemory) << refused;
        EXPECT_EQ(log.total, 1u) << refused;
        EXPECT_THAT(p.Jacobian(&status), ElementsAre(1.0, DoubleNear(-1.0, 1e-5), DoubleNear(-6.0, 1e-5))) << refused;
        EXPECT_EQ(status, 0) << refused;
    }
}

// An input whose bounds pin it to its value has no step: its column is 0.0, not 0/0, and costs no call.
TEST_F(Faults, PinnedInputGivesAZeroColumn) {
    auto a = Variable(1.0), pinned = Variable(2.0, 2.0, 2.0), c = Variable(3.0), y = Variable(0.0);
    Made<ProbeQuad16> p(Scalars({a.get(), pinned.get(), c.get(), y.get()}));
    p.Residuals();
    const std::vector<double> rows = p.Jacobian();
    EXPECT_EQ(rows[2], 0.0);
    EXPECT_EQ(log.total, 1u + 2u);   // the residual request, then a's and c's perturbed calls
    EXPECT_EQ(p->HostDerivCache()[1], 0.0);
}

// A perturbed call that fails fails the request; its column is not cached, so the next request with
// nothing changed computes again instead of returning the failure's leftovers as success.
TEST_F(Faults, FailedPerturbedCallIsNeverServedFromTheCache) {
    auto a = Variable(1.0), b = Variable(2.0), c = Variable(1.0), y = Variable(0.0);
    Made<ProbeQuad16> p(Scalars({a.get(), b.get(), c.get(), y.get()}));
    p.Residuals();                     // call 1
    log.controls.failCalls = {3};      // b's perturbed call
    int status = 0;
    p.Jacobian(&status);
    EXPECT_EQ(status, ztv::kRoutineFailed);
    const uint64_t calls = log.total;
    const std::vector<double> rows = p.Jacobian(&status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(log.total, calls);
    EXPECT_THAT(rows, ElementsAre(1.0, DoubleNear(-1.0, 1e-5), DoubleNear(-4.0, 1e-5), DoubleNear(-3.0, 1e-5)));
    // The work array is back at the base point: a residual request calls nothing.
    const uint64_t after = log.total;
    EXPECT_THAT(p.Residuals(), ElementsAre(DoubleNear(-(1 + 8 + 3) / 2.0, 1e-12)));
    EXPECT_EQ(log.total, after);
}

// After a call that failed, the outputs in the work array are not those of the inputs in it: the
// next request calls again even though no input changed.
TEST_F(Faults, FailureForcesTheNextCall) {
    auto x = Variable(1.0), y = Variable(0.0);
    Made<ProbeCount> p(Scalars({x.get(), y.get()}));
    p.Residuals();                 // call 1, outputs 1
    x->SetCurrentValue(2.0);
    log.controls.failCalls = {2};
    int status = 0;
    p.Residuals(&status);          // call 2 fails
    EXPECT_EQ(status, ztv::kRoutineFailed);
    EXPECT_THAT(p.Residuals(&status), ElementsAre(-3.0));   // call 3: the outputs of x = 2
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.total, 3u);
}

// Leaves a pattern in the stack below its caller, where the locals of the caller's next calls lie.
[[gnu::noinline]] void DirtyStack() {
    volatile unsigned char junk[1 << 16];
    for (auto& b : junk) b = 0xA5;
}

// The 16-argument form's scratch word starts at zero on every call, whatever the stack or the last
// call left.
TEST_F(Faults, ScratchWordIsZeroOnEveryCall) {
    auto x = Variable(1.0), y = Variable(0.0);
    Made<ProbeCount16> p(Scalars({x.get(), y.get()}));
    log.controls.scratch = 0xDEAD;
    for (double v : {2.0, 3.0, 4.0}) {
        x->SetCurrentValue(v);
        DirtyStack();
        p.Residuals();
    }
    ASSERT_EQ(log.calls.size(), 3u);
    for (const routines::Call& c : log.calls) EXPECT_EQ(c.scratch, 0);
}

// A routine that changes its inputs: each perturbed call of the finite differences is an ordinary
// residual call, of kind 0, and writes back what the routine changed; the Jacobian restores the
// perturbed input alone. A later perturbed call that fails fails the request and keeps what the calls
// before it wrote back. The inputs the request leaves are not those of the base point's outputs: the
// next request calls.
TEST_F(Faults, PerturbedCallsWriteBackAllButThePerturbedInput) {
    for (const bool bFails : {false, true}) {
        SCOPED_TRACE(bFails ? "b's perturbed call fails" : "every call passes");
        log.Clear();
        auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
        Made<ProbeQuadBack> p(Scalars({a.get(), b.get(), y.get()}));
        const double moved = 5.0;
        const auto poke = [&] { log.controls.pokes = {{8, std::string(reinterpret_cast<const char*>(&moved), 8)}}; };   // b's slot
        poke();
        p.Residuals();
        EXPECT_EQ(b->Real(), 5.0);   // an ordinary call writes back
        b->SetCurrentValue(2.0);
        a->SetCurrentValue(1.25);
        log.controls.pokes.clear();
        p.Residuals();               // the base point: a = 1.25, b = 2
        poke();
        const size_t before = log.calls.size();
        if (bFails) log.controls.failCalls = {log.total + 2};
        int status = 0;
        p.Jacobian(&status);
        log.controls.failCalls.clear();
        ASSERT_EQ(log.calls.size() - before, 2u);   // a's and b's perturbed calls; the base call was made
        for (size_t k = before; k < log.calls.size(); ++k) EXPECT_EQ(log.calls[k].kind, 0) << k;
        if (bFails) {
            EXPECT_LT(status, 0);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(p->LastCall(QX_ProcedureType::ResidualCall));
        }
        EXPECT_EQ(a->Real(), 1.25);   // perturbed, restored
        EXPECT_EQ(b->Real(), 5.0);    // written back by a's perturbed call; perturbed from there, restored
        EXPECT_EQ(std::bit_cast<double>(log.calls[before + 1].words[1]), 5.0 + 5.0 * tessel::procedures::kStepFactor);
        p.Residuals();
        ASSERT_EQ(log.calls.size() - before, 3u);
        EXPECT_EQ(std::bit_cast<double>(log.calls.back().words[1]), 5.0);
    }
}

// A solver input that stopped being one after the pattern was registered: rows keep their width.
TEST_F(Faults, RowsKeepTheirWidthWhenSolverInputsChange) {
    auto a = Variable(1.0), b = Variable(2.0), c = Variable(1.0), y = Variable(0.0);
    Made<ProbeQuad16> p(Scalars({a.get(), b.get(), c.get(), y.get()}));
    b->HostSetSolverVariable(false);
    std::vector<double> rows(5, -777.0);
    int position = 0;
    EXPECT_EQ(p->Jacobian(rows.data(), position), tessel::procedures::kPatternChanged);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(rows[4], -777.0);   // nothing past the row
    a->HostSetSolverVariable(false);
    b->HostSetSolverVariable(true);
    rows.assign(5, -777.0);
    position = 0;
    p->Jacobian(rows.data(), position);
    EXPECT_EQ(rows[4], -777.0);
}

// JacPattern without memory for the procedure or for an equation object: a negative status, no
// equation registered without its object, nothing left allocated.
TEST_F(Faults, PatternWithoutMemoryForTheProcedure) {
    // The first call's procedure, its work array, its variable list, its equation.
    for (uint64_t refused : {1u, 2u, 3u, 4u}) {
        QX_TESTPROCS m;
        QX_ModelType::m_stLastGroup = 0;
        ASSERT_EQ(ztv::RunSetUpEquations(m), 3);
        std::vector<int64_t> buffer(16);
        int64_t* p = buffer.data();
        int64_t* q = nullptr;
        ztv::FailAllocationAfter(refused);
        EXPECT_LT(ztv::RunJacPattern(m, p, q, nullptr), 0) << refused;
        ztv::FailAllocationAfter(0);
        for (const ztv::HostCall& c : m.HostEquations().writing)
            EXPECT_TRUE(c.kind != ztv::HostCall::AddProcEquation || c.equation()) << "an equation without its object";
        std::vector<int64_t> again(16);
        p = again.data();
        EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), 3) << refused;   // with memory, all of it
    }
}

}  // namespace

// ---- a failure inside a finite-difference Jacobian: the calls before it keep their write-back ---

namespace {

// Where the Jacobian request fails: the k-th allocation it makes gives no block or throws, the k-th
// routine call it makes reports a failed status, the k-th of the host's calls around a routine call
// (loading, the entry, the status check) throws, or the host throws as it hears of the k-th value a
// write-back changed (the value is in then; a value refused before it goes in is a case of the write-back
// tests).
enum class Site { None, NullAllocation, ThrowingAllocation, RoutineStatus, HostThrows, WriteBackHeard };

const char* SiteName(Site s) {
    switch (s) {
    case Site::None: return "none";
    case Site::NullAllocation: return "allocation";
    case Site::ThrowingAllocation: return "throwing allocation";
    case Site::RoutineStatus: return "routine call";
    case Site::HostThrows: return "host call";
    case Site::WriteBackHeard: return "write-back heard";
    }
    return "?";
}

// The arguments of a life: nIn inputs, then nOut outputs; with `moved` every input moves off the base
// point before the request, so that the request calls the routine (and a class that writes inputs back
// writes them) before its finite differences.
struct Shape {
    int nIn, nOut;
    bool moved = false;
};

// What the host sees of one life of a procedure: the base point, the Jacobian request with the fault,
// the same request again without it, then a move of the first input and a clean residual and Jacobian
// request.
struct ProcedureLife {
    bool hit = false;               // the fault happened
    int status = 0;                 // of the request with the fault
    std::vector<double> base;       // the inputs as the request found them
    bool listClosed = false;        // and no properties call left open
    bool textKept = false;          // an error the edge stopped has its text
    std::vector<double> first, firstInputs;   // the rows of the first request and the inputs after it
    std::vector<double> again, againInputs;   // the same of the request made again
    std::vector<double> residuals, rows, inputs;
};

template <class P, class... List>
ProcedureLife LiveProcedure(routines::Log& log, Shape shape, Site site, uint64_t k, List*... list) {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> vars;
    std::vector<Scalar> args;
    for (int i = 0; i < shape.nIn + shape.nOut; ++i) {
        vars.push_back(Variable(i < shape.nIn ? 0.5 + 0.75 * i : 0.0));
        args.push_back(vars.back().get());
    }
    auto inputs = [&] {
        std::vector<double> out;
        for (int i = 0; i < shape.nIn; ++i) out.push_back(vars[size_t(i)]->Real());
        return out;
    };
    TrippingController controller;
    ztv::SetUpdateController(&controller);
    Made<P> p(Scalars(args), 0, list...);
    p.Residuals();
    if (shape.moved)
        for (int i = 0; i < shape.nIn; ++i) vars[size_t(i)]->SetCurrentValue(vars[size_t(i)]->Real() + 0.125);
    const std::vector<double> base = inputs();

    const uint64_t failures = ztv::Allocations().failures, calls = log.total;
    switch (site) {
    case Site::None: break;
    case Site::NullAllocation:
    case Site::ThrowingAllocation:
        ztv::SetAllocationFailure(site == Site::ThrowingAllocation ? ztv::AllocationFailure::Throw
                                                                   : ztv::AllocationFailure::Null);
        ztv::FailAllocationAfter(k);
        break;
    case Site::RoutineStatus: log.controls.failCalls = {calls + k}; break;
    case Site::HostThrows: ztv::TestHooks().throwOnProcedureCall = int(k); break;
    case Site::WriteBackHeard:
        // Values refused also come from the finite differences' moves, whose taking back would fail.
        hostValuesCount = false;
        hostWritesUntilThrow = int64_t(k);
        break;
    }
    ProcedureLife life;
    life.first = p.Jacobian(&life.status);
    switch (site) {
    case Site::None: break;
    case Site::NullAllocation:
    case Site::ThrowingAllocation: life.hit = ztv::Allocations().failures > failures; break;
    case Site::RoutineStatus: life.hit = log.total >= calls + k; break;
    case Site::HostThrows: life.hit = ztv::TestHooks().throwOnProcedureCall == 0; break;
    case Site::WriteBackHeard: life.hit = hostWritesUntilThrow == 0; break;
    }
    ztv::FailAllocationAfter(0);
    ztv::SetAllocationFailure(ztv::AllocationFailure::Null);
    ztv::TestHooks().throwOnProcedureCall = 0;
    hostWritesUntilThrow = 0;
    hostValuesCount = true;
    log.controls.failCalls.clear();
    // An error stopped at the edge keeps its text.
    const std::string error = TesselLastError();
    life.textKept = life.status != tessel::kLibraryError || !error.empty();
    life.firstInputs = inputs();
    life.base = base;
    life.listClosed = ztv::PropertiesComponentCount() == -1;

    life.again = p.Jacobian();
    life.againInputs = inputs();
    vars[0]->SetCurrentValue(vars[0]->Real() + 0.25);
    life.residuals = p.Residuals();
    life.rows = p.Jacobian();
    life.inputs = inputs();
    ztv::SetUpdateController(nullptr);
    return life;
}

// Fails every site of each kind in turn, k = 1, 2, ... until a request has no k-th; each life must
// end as the clean one does, the failed request made again giving what the clean one gave. Returns
// the number of faults made.
template <class P, class... List>
int SweepJacobian(routines::Log& log, Shape shape, List*... list) {
    const ProcedureLife clean = LiveProcedure<P>(log, shape, Site::None, 0, list...);
    int faults = 0;
    for (Site site : {Site::NullAllocation, Site::ThrowingAllocation, Site::RoutineStatus, Site::HostThrows,
                      Site::WriteBackHeard}) {
        for (uint64_t k = 1;; ++k) {
            SCOPED_TRACE(std::string(SiteName(site)) + " " + std::to_string(k));
            const ProcedureLife life = LiveProcedure<P>(log, shape, site, k, list...);
            if (!life.hit) break;
            ++faults;
            EXPECT_LT(life.status, 0);
            // A failure before the base call's write-back is through leaves every input as the request
            // found it; one after keeps what that call wrote back, as the clean request does: a
            // perturbed input alone goes back. The first routine call is the base call.
            if (site == Site::RoutineStatus) EXPECT_EQ(life.firstInputs, k == 1 ? life.base : clean.firstInputs);
            else EXPECT_THAT(life.firstInputs, ::testing::AnyOf(life.base, clean.firstInputs));
            EXPECT_TRUE(life.listClosed);
            EXPECT_TRUE(life.textKept);
            EXPECT_EQ(life.again, clean.first);
            EXPECT_EQ(life.againInputs, clean.firstInputs);
            EXPECT_EQ(life.residuals, clean.residuals);
            EXPECT_EQ(life.rows, clean.rows);
            EXPECT_EQ(life.inputs, clean.inputs);
            if (::testing::Test::HasFailure()) return faults;
        }
    }
    return faults;
}

}  // namespace

// The 14- and 16-argument forms, two outputs, a class that writes inputs back (its routine moving both
// inputs on every call, the request finding them moved) and one that opens a properties call on its
// component list.
TEST_F(Faults, AFailureInsideTheJacobianKeepsTheWriteBackOfTheCallsBeforeIt) {
    int faults = SweepJacobian<ProbeQuad>(log, {3, 2});
    faults += SweepJacobian<ProbeQuad16>(log, {3, 1});
    const double moved[] = {1.75, 2.5};   // into the inputs' slots
    log.controls.pokes = {{0, std::string(reinterpret_cast<const char*>(&moved[0]), 8)},
                          {8, std::string(reinterpret_cast<const char*>(&moved[1]), 8)}};
    faults += SweepJacobian<ProbeQuadBack>(log, {2, 1, true});
    log.controls.pokes.clear();
    QX_COMPONENTLISTNAME list(true);
    faults += SweepJacobian<ProbeQuadListed>(log, {2, 1}, &list);
    // Per class two allocations (the cache, the saved outputs), each failing both ways; per routine
    // call (10 columns, and the call the moved inputs ask for) the call and three host calls around
    // it; the two values the base call writes back and the one each perturbed call does (its own
    // perturbed input, which then goes back), each heard.
    EXPECT_EQ(faults, 4 * 2 * 2 + 11 + 11 * 3 + 2 + 2);
    RecordProperty("faults", faults);
}
