// Calling the outside routine: the two entry forms, when a request calls and when it does not, the
// status check, loading by name, and the residuals.
#include <gtest/gtest.h>

#include <bit>

#include "probes.h"

using namespace procedure_tests;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Calls : public ProcedureTest {};

std::vector<int64_t> Kinds(const routines::Log& log) {
    std::vector<int64_t> kinds;
    for (const auto& c : log.calls) kinds.push_back(c.kind);
    return kinds;
}

TEST_F(Calls, FourteenArgumentForm) {
    ztv::SetSolutionMode(3);
    auto a = Variable(1.0), b = Variable(2.0), y1 = Variable(0.0), y2 = Variable(0.0);
    Made<ProbeQuad> p(Scalars({a.get(), 5.0, b.get(), y1.get(), y2.get()}));
    p.Residuals();
    ASSERT_EQ(log.calls.size(), 1u);
    const routines::Call& c = log.calls[0];
    EXPECT_EQ(c.form, 14);
    EXPECT_TRUE(c.oneWorkArray);
    EXPECT_THAT(c.offsets, ElementsAre(1, 2, 3, 4));   // 1-based under Fortran conventions
    EXPECT_EQ(c.nInputs, 3);
    EXPECT_EQ(c.nOutputValues, 2);
    EXPECT_EQ(c.nInputValues, 3);   // the constant counts
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.routineWord, 3);
    EXPECT_EQ(c.nRoutineReals, 1);
    EXPECT_EQ(p->HostRecord().lastStatus, 1);   // the routine left the status word alone
}

TEST_F(Calls, SixteenArgumentFormAndItsIndexLists) {
    auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
    Made<ProbeQuad16D> p(Scalars({a.get(), 3.0, b.get(), y.get()}));
    p.Residuals();
    a->SetCurrentValue(1.5);
    p.Residuals();
    ASSERT_EQ(log.calls.size(), 2u);
    for (const routines::Call& c : log.calls) {
        EXPECT_EQ(c.form, 16);
        EXPECT_EQ(c.kind, 4);
        EXPECT_EQ(c.derivCount, 3);
        EXPECT_THAT(c.derivRows, ElementsAre(1, 1, 1));
        EXPECT_THAT(c.derivCols, ElementsAre(1, 2, 3));
        EXPECT_THAT(c.offsets, ElementsAre(1, 2, 3, 4));
    }
    const int64_t* rows = p->derivRows;
    p.Residuals();
    EXPECT_EQ(p->derivRows, rows);   // built once

    auto x = Variable(1.0), z = Variable(0.0);
    Made<ProbeCount16> none(Scalars({x.get(), z.get()}));
    none.Residuals();
    EXPECT_TRUE(log.calls.back().indexListsNull);
    EXPECT_EQ(none->derivRows, nullptr);
}

// Which requests call the routine. The host records the kind of every call; a request of the same
// kind with the same inputs is served from the last outputs.
TEST_F(Calls, RequestsCallOnlyWhenTheyMust) {
    auto x = Variable(1.0), y = Variable(0.0);
    const auto argumentsOf = Scalars({x.get(), y.get()});
    {
        Made<ProbeCount> p(argumentsOf);
        EXPECT_THAT(p.Residuals(), ElementsAre(-1.0));
        int status = 1;
        EXPECT_THAT(p.Residuals(&status), ElementsAre(-1.0));   // the same outputs, no call
        EXPECT_EQ(status, 0);
        EXPECT_EQ(log.total, 1u);
        p.Jacobian();   // maps to the residual kind: no base call; one perturbed call for the one input
        EXPECT_THAT(Kinds(log), ElementsAre(0, 0));
    }
    log.Clear();
    {
        Made<ProbeNoInputs> p([&](QX_DynamicProcExtensions& d) { d.Argument(*y); });
        for (int i = 0; i < 3; ++i) p.Residuals();
        EXPECT_EQ(log.total, 3u);
    }
    log.Clear();
    {
        Made<ProbeAlways> p(argumentsOf);
        for (int i = 0; i < 3; ++i) p.Residuals();
        EXPECT_EQ(log.total, 3u);
    }
    log.Clear();
    {
        Made<ProbeQuad16D> p(Scalars({x.get(), x.get(), x.get(), y.get()}));
        p.Residuals();
        p.Jacobian();
        EXPECT_THAT(Kinds(log), ElementsAre(4));
    }
}

TEST_F(Calls, PrecallsAndPostcalls) {
    auto x = Variable(1.0), y = Variable(0.0);
    Made<ProbePrePost> p(Scalars({x.get(), y.get()}));
    EXPECT_EQ(p->Postcall(true), 0);   // nothing recorded yet: skipped
    EXPECT_EQ(log.total, 0u);
    p->Precall(true);
    EXPECT_EQ(p->Precall(true), 0);    // a precall right after a precall: skipped
    p.Residuals();                     // the record is a precall: the residual request calls
    p->Postcall(false);
    EXPECT_EQ(p->Postcall(true), 0);
    p->Precall(true);
    EXPECT_THAT(Kinds(log), ElementsAre(1, 0, 2, 1));
    EXPECT_TRUE(p->HostRecord().lastFlag);
    p->Postcall(false);
    EXPECT_FALSE(p->HostRecord().lastFlag);   // the host's flag goes on to the check
}

TEST_F(Calls, PrecallClearsTheRoutinesDerivatives) {
    auto x = Variable(3.0), y = Variable(0.0);
    Made<ProbeQuadPre> p(Scalars({x.get(), y.get()}));
    p.Residuals();
    EXPECT_EQ(p->HostDerivValues()[0], 3.0);
    p->Precall(true);
    EXPECT_EQ(p->HostDerivValues()[0], 0.0);
    EXPECT_EQ(log.calls.back().kind, 1);
}

TEST_F(Calls, FailedCheckWritesNoResidualsButKeepsTheirPlaces) {
    auto x = Variable(2.0), y = Variable(10.0);
    Made<ProbeQuadArray> p([&](QX_DynamicProcExtensions& d) {
        d.Argument();
        d.SetDimensionSize(1);
        d.Element(*x);
        d.Argument(*y);
    });
    log.controls.status = -7;
    std::vector<double> r(3, -777.0);
    int position = 1;
    EXPECT_EQ(p->Residuals(r.data(), position), ztv::kRoutineFailed);
    EXPECT_EQ(position, 2);
    EXPECT_THAT(r, ElementsAre(-777.0, -777.0, -777.0));
    EXPECT_EQ(p->HostRecord().lastStatus, -7);
    ASSERT_FALSE(ztv::ProcedureMessages().empty());
    EXPECT_THAT(ztv::ProcedureMessages().back(), HasSubstr("TST_quad: routine returned status -7"));

    log.controls.status.reset();
    log.controls.status = 2;   // not negative: a success
    position = 1;
    EXPECT_EQ(p->Residuals(r.data(), position), 0);
    EXPECT_THAT(r, ElementsAre(-777.0, 10.0 - 2.0, -777.0));   // y - x^2 / 2
}

TEST_F(Calls, LibrariesByNameInAnyCase) {
    auto x = Variable(1.0), y = Variable(0.0);
    const auto argumentsOf = Scalars({x.get(), y.get()});
    Made<ProbeOtherCase> other(argumentsOf);
    int status = 1;
    other.Residuals(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.total, 1u);   // "TestRoutines" is "testroutines": the same library, the same log
    EXPECT_EQ(&RoutineLog("TESTROUTINES"), &log);

    Made<ProbeNoLibrary> noLibrary(argumentsOf);
    Made<ProbeNoEntry> noEntry(argumentsOf);
    noLibrary.Residuals(&status);
    EXPECT_EQ(status, ztv::kRoutineLibraryMissing);
    EXPECT_THAT(ztv::ProcedureMessages().back(), HasSubstr("routine library \"nosuchroutines\" not found"));
    noEntry.Residuals(&status);
    EXPECT_EQ(status, ztv::kRoutineEntryMissing);
    EXPECT_THAT(ztv::ProcedureMessages().back(), HasSubstr("\"testroutines\" has no entry \"TST_nosuch\""));
    EXPECT_EQ(log.total, 1u);
}

TEST_F(Calls, ComponentListBracketsEveryCall) {
    QX_COMPONENTLISTNAME list(true);
    auto x = Variable(1.0), y = Variable(0.0);
    auto* block = LibraryAllocate(sizeof(ProbeListed));
    auto* p = ::new (block) ProbeListed(false, 0, &list);
    for (int pass = 0; pass < 2; ++pass) {
        p->Argument(*x);
        p->Argument(*y);
        p->LastArgument();
    }
    std::vector<double> r(1);
    int position = 0;
    p->Residuals(r.data(), position);
    position = 0;
    p->Residuals(r.data(), position);   // no call, no bracket
    EXPECT_EQ(p->ComponentListName(), &list);
    EXPECT_EQ(list.HostPropertiesCalls().begun, 1u);
    EXPECT_EQ(list.HostPropertiesCalls().ended, 1u);
    p->Release();
}

TEST_F(Calls, ResidualIsTheOutputVariableLessTheRoutinesValue) {
    auto a = Variable(1.0), b = Variable(3.0), y1 = Variable(100.0), y2 = Variable(50.0);
    Made<ProbeQuad> p(Scalars({a.get(), 2.0, b.get(), y1.get(), y2.get()}));
    // y_o = (o + 1) * (1 * 1 + 2 * 4 + 3 * 9) / 2 = (o + 1) * 18
    EXPECT_THAT(p.Residuals(), ElementsAre(100.0 - 18.0, 50.0 - 36.0));
}

}  // namespace
