// Procedure calls as statements of a type's equations: groups, counts and nonzeros in the
// registration pass; labelled equations, their terms and the call in the writing pass; checked by the
// host's checker, evaluated, and shown by the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "describe.h"
#include "probes.h"
#include "test_types.h"

using namespace procedure_tests;
using testing_support::RegistrationCalls;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

QX_SetValue Components(std::initializer_list<const char*> names) {
    QX_SetValue s;
    for (const char* n : names) s += n;
    return s;
}

// Each test starts from a fresh model with the three components A, B and C, so the copy statement
// makes three equations. A test that needs other sizes builds its own model.
class Registration : public ProcedureTest {
protected:
    void SetUp() override {
        ProcedureTest::SetUp();
        m = std::make_unique<QX_TESTPROCS>();
        // The list must be filled before SetDims, which sizes Z and ZOUT from it; in the other
        // order the arrays would lack the elements A, B and C that the copy asks for.
        m->m_ComponentList.Components().HostSetContents(Components({"A", "B", "C"}));
        m->SetDims();
    }
    void TearDown() override {
        m.reset();
        ProcedureTest::TearDown();
    }
    std::unique_ptr<QX_TESTPROCS> m;
};

// "<name> <label> @<index> g<group>: <terms>" for every procedure equation.
std::vector<std::string> ProcedureEquations(const QX_ModelType& model) {
    std::vector<std::string> out;
    // Ordinary equations are left out, but the index printed is the position among all equations,
    // so the first call of QX_TESTPROCS shows @1 and not @0.
    for (const ztv::Equation& e : ztv::ReadPrograms(model.HostEquations()).equations)
        if (e.procedure)
            out.push_back(e.name + " " + e.label + " @" + std::to_string(e.index) + " g" + std::to_string(e.group) + ": " +
                          ztv::PrefixText(e.program));
    return out;
}

TEST_F(Registration, StatementsRegisterGroupsCountsAndLabelledEquations) {
    // Numbering goes on from 40, so the first statement opens group 41. The six equations are one
    // ordinary, one from the PINT call, three from the copy over A, B and C, and one more
    // ordinary.
    auto pass = RunEquations(*m, 40);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 6);
    EXPECT_EQ(pass.written, 6);
    // Only the calls add to this count: the PINT row holds its output and one input, and each of
    // the three copy rows holds its own output and all three inputs.
    EXPECT_EQ(m->nonZeroCount, 2 + 3 * 4);
    // The pattern also holds the entries of the ordinary equations: W and INTERVALS in the first,
    // W alone in the last, 17 in all.
    EXPECT_EQ(pass.patternEntries, 2 + 14 + 1);
    // G43 comes twice because the copy and the last equation share that group. The calls show up
    // here by group alone; their nonzeros are in the count above and not among the NZ entries.
    EXPECT_THAT(RegistrationCalls(*m), ElementsAre("G41", "NZ W", "NZ INTERVALS", "G42", "G43", "G43", "NZ W"));
    EXPECT_THAT(ProcedureEquations(*m),
                ElementsAre("QX_Eqn2 [1] @1 g42: INTERVALSINT INTERVALS",
                            "Copy_z [1_1] @2 g43: ZOUT(\"A\") Z(\"A\") Z(\"B\") Z(\"C\")",
                            "Copy_z [1_2] @3 g43: ZOUT(\"B\") Z(\"A\") Z(\"B\") Z(\"C\")",
                            "Copy_z [1_3] @4 g43: ZOUT(\"C\") Z(\"A\") Z(\"B\") Z(\"C\")"));
    // The equation objects: ordinal, statement, owner, index, flag; the expression of output h - 1.
    std::vector<std::string> objects;
    for (const ztv::HostCall& c : m->HostEquations().writing) {
        // The cast gives null for an ordinary equation, so only the equations made by calls are
        // listed.
        if (auto* e = dynamic_cast<const QX_ProcedureEquationType*>(c.equation()))
            objects.push_back(std::to_string(e->Ordinal()) + " " + std::to_string(e->StatementId()) + " " +
                              std::to_string(e->Index()) + " " + std::to_string(e->Torn()) +
                              (e->Owner() == m.get() ? " owner" : " other"));
        // Outputs count from 0 while ordinals count from 1: the copy's third equation, ordinal 3,
        // asks for output 2. Each call is recorded after its own equations.
        if (c.kind == ztv::HostCall::AddProcExpression) objects.push_back("output " + std::to_string(c.integer));
        if (c.kind == ztv::HostCall::AddProcCall) objects.push_back("call g" + std::to_string(c.group));
    }
    EXPECT_THAT(objects, ElementsAre("1 185872848 1 0 owner", "output 0", "call g42", "1 77 2 1 owner", "output 0",
                                     "2 77 3 1 owner", "output 1", "3 77 4 1 owner", "output 2", "call g43"));
}

TEST_F(Registration, TheEvaluatorAsksTheProcedureForTheResidual) {
    // An input with a fraction tells the routine's result, 7, from a plain copy of the input.
    // Equation 0 has no routine and keeps 7.6.
    m->INTERVALS.SetCurrentValue(7.6);
    m->INTERVALSINT.SetCurrentValue(3.0);
    m->W.SetCurrentValue(0.0);
    m->Z("B").SetCurrentValue(0.25);
    m->ZOUT("B").SetCurrentValue(0.5);
    RunEquations(*m);
    const auto programs = ztv::ReadPrograms(m->HostEquations());
    ASSERT_EQ(programs.equations.size(), 6u);
    EXPECT_EQ(ztv::Residual(programs.equations[1]), 3.0 - 7.0);   // the output less the routine's value
    // The copy starts at index 2, so equation 3 is its second row and compares the two B elements.
    EXPECT_EQ(ztv::Residual(programs.equations[3]), 0.5 - 0.25);
    EXPECT_EQ(ztv::Residual(programs.equations[0]), 0.0 - 7.6);   // an ordinary program
    // The programs are not read again. They follow the live variables, so the changed input gives
    // the routine's new value, 9, at the next request.
    m->INTERVALS.SetCurrentValue(9.2);
    EXPECT_EQ(ztv::Residual(programs.equations[1]), 3.0 - 9.0);
}

TEST_F(Registration, TheDriverShowsTheCallsReadably) {
    m->INTERVALS.SetCurrentValue(7.6);
    host::Outcome outcome;
    outcome.equationCount = 6;
    // With no group passed, numbering starts at 1, so the three groups print as 1, 2 and 3.
    RunEquations(*m);
    const std::string text = host::DescribeText("TESTPROCS", *m, outcome);
    // The site and torn flag after the group, for calls only.
    EXPECT_THAT(text, HasSubstr("0  QX_Eqn1  group 1                         W - INTERVALS"));
    EXPECT_THAT(text, HasSubstr("1  QX_Eqn2  group 2  site 185872848 torn 0  INTERVALSINT - KW55IF_spint[1](INTERVALS)"));
    EXPECT_THAT(text, HasSubstr("4  Copy_z   group 3  site 77 torn 1         ZOUT(\"C\") - KW55IF_spcopyz[1_3](Z(\"A\"), Z(\"B\"), Z(\"C\"))"));
    const auto json = host::DescribeJson("TESTPROCS", *m, outcome);
    EXPECT_EQ(json["equations"][1]["call"], "INTERVALSINT - KW55IF_spint[1](INTERVALS)");
    EXPECT_EQ(json["equations"][1]["site"], 185872848);
    EXPECT_EQ(json["equations"][1]["torn"], 0);
    EXPECT_EQ(json["equations"][4]["site"], 77);
    EXPECT_EQ(json["equations"][4]["torn"], 1);
    // An ordinary equation must lack these keys altogether; a zero would mislead, since torn 0 is
    // a real value for a call.
    for (const char* field : {"call", "site", "torn"}) EXPECT_FALSE(json["equations"][0].contains(field)) << field;
}

TEST_F(Registration, TheHostKeepsTheCallsUntilTheNextPattern) {
    RunEquations(*m);
    // Plain pointers that hold no reference of their own, so the counts below are those of the
    // host and the equations. They must not be used after the second RunEquations, which drops the
    // objects.
    std::vector<const QX_ProcedureType*> calls;
    for (const ztv::HostCall& c : m->HostEquations().writing)
        if (c.kind == ztv::HostCall::AddProcCall) calls.push_back(c.procedure());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]->HostRefCount(), 2u);   // the call and its one equation
    EXPECT_EQ(calls[1]->HostRefCount(), 4u);   // the call and three equations
    // Taken while the objects of the first pass are alive, so an equal count after the second pass
    // means that as many blocks were released as were allocated.
    const uint64_t live = ztv::Allocations().liveBlocks;
    RunEquations(*m);   // the previous objects go, new ones come
    EXPECT_EQ(ztv::Allocations().liveBlocks, live);
}

// A submodel registers its calls' groups with its owner and counts their nonzeros itself.
TEST_F(Registration, GroupsGoToTheOwnerNonzerosStayWithTheModel) {
    // Declared before sub, and so destroyed after it, because sub is built with its address.
    QX_TESTPROCS owner;
    QX_TESTPROCS sub(true, &owner);
    sub.m_ComponentList.Components().HostSetContents(Components({"A"}));
    sub.SetDims();
    // The last group is static and shared by the models, so numbers run on from 11 whether a group
    // is registered with sub or with its owner.
    QX_ModelType::m_stLastGroup = 10;
    // One component makes one copy equation, hence 4 equations here and not 6.
    EXPECT_EQ(ztv::RunSetUpEquations(sub), 4);
    EXPECT_THAT(RegistrationCalls(sub), ElementsAre("G11", "NZ W", "NZ INTERVALS", "G13", "NZ W"));
    EXPECT_THAT(RegistrationCalls(owner), ElementsAre("G12", "G13"));
    // The PINT call gives 2, and the copy of a single element gives one row with one output and
    // one input, also 2.
    EXPECT_EQ(sub.nonZeroCount, 2 + 2);
    EXPECT_EQ(owner.nonZeroCount, 0);
}

TEST_F(Registration, StructuresRegisterAsModelsDo) {
    QX_TESTPROCSTRUCT s;
    // Numbering goes on from 3, which gives group 4; the call is the structure's first statement,
    // so its equation has index 0.
    auto pass = RunEquations(s, 3);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 1);
    EXPECT_EQ(s.nonZeroCount, 2);
    EXPECT_THAT(ProcedureEquations(s), ElementsAre("QX_Eqn1 [1] @0 g4: INTERVALSINT INTERVALS"));
}

// The checker sees a call whose pattern no longer fits what SetUpEquations announced.
TEST_F(Registration, CheckerCatchesAChangedPattern) {
    QX_ModelType::m_stLastGroup = 0;
    ztv::RunSetUpEquations(*m);
    // Changed between the two passes: the PINT row was announced with INTERVALSINT and INTERVALS
    // but now writes only the first, so 2 + 12 becomes 1 + 12.
    m->INTERVALS.HostSetSolverVariable(false);
    std::vector<int64_t> buffer(64);
    // The pattern pass moves p forward as it writes, so its distance from the start of the buffer
    // is the number of entries.
    int64_t* p = buffer.data();
    int64_t* q = nullptr;
    const int written = ztv::RunJacPattern(*m, p, q, nullptr);
    const auto problems = ztv::CheckModel(*m, 6, written, p - buffer.data());
    EXPECT_THAT(problems, ElementsAre(HasSubstr("procedure calls announced 14 nonzeros and wrote 13")));
}

// Labels and counts of single calls, on a bare owner.
class Labels : public ProcedureTest {
protected:
    // Takes one call through both passes: one object counts, a second one writes, the two results
    // must agree, and each equation comes back as label#output. The argument function serves both
    // objects, so it must give the same list each time.
    template <class P, class Arguments>
    std::vector<std::string> Register(Arguments&& arguments, int* nonzeros = nullptr) {
        int count = 0;
        int nz = 0;
        {
            P counting(true, 0);
            arguments(counting);
            nz = counting.NZAndEqnContribution(&owner, 5, count);
            if (nonzeros) *nonzeros = nz;
        }
        // Drops what an earlier Register in the same test left with the owner, so the equations
        // read below are those of this call alone.
        owner.ResetExpressions();
        Made<P> p(arguments);
        // Room for what the call announced, and writes stop at its end.
        std::vector<int64_t> pattern(size_t(std::max(nz, 0)) + 1);
        // The vector has one element more than was announced, so the limit is a real address even
        // for a call without nonzeros.
        ztv::SetPatternLimit(pattern.data() + pattern.size());
        int64_t* cursor = pattern.data();
        int64_t* cursor2 = nullptr;
        int written = 0;
        p->CreateEquationsAndSetGroup(5, 1, cursor, cursor2, written, &owner, "Eq", 0);
        // Lifted before the vector goes out of scope, because the limit points into it.
        ztv::SetPatternLimit(nullptr);
        EXPECT_EQ(written, count);
        EXPECT_EQ(cursor - pattern.data(), nz);
        std::vector<std::string> labels;
        for (const ztv::Equation& e : ztv::ReadPrograms(owner.HostEquations()).equations)
            labels.push_back(e.label + "#" + std::to_string(e.output));
        return labels;
    }
    void TearDown() override {
        owner.ResetExpressions();   // the host lets go of what it kept
        ProcedureTest::TearDown();
    }
    QX_TESTPROCS owner;
};

TEST_F(Labels, OneEquationPerOutputElement) {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> v;
    for (int k = 0; k < 16; ++k) v.push_back(Variable(k));
    auto scalars = [&](int inputs, int outputs) {
        // The two counts are copied because this function outlives the parameters of the outer
        // one; v is held by reference and lasts as long as the test.
        return [&, inputs, outputs](QX_DynamicProcExtensions& a) {
            for (int k = 0; k < inputs; ++k) a.Argument(*v[size_t(k)]);
            for (int k = 0; k < outputs; ++k) a.Argument(*v[size_t(inputs + k)]);
        };
    };
    auto arrays = [&](int first, int second) {
        return [&, first, second](QX_DynamicProcExtensions& a) {
            a.Argument(*v[0]);
            for (int n : {first, second}) {
                // A negative size stands for a scalar argument, whereas 0 is an array without
                // elements.
                if (n < 0) {
                    a.Argument(*v[1]);
                    continue;
                }
                a.Argument();
                a.SetDimensionSize(n);
                for (int k = 0; k < n; ++k) a.Element(*v[size_t(2 + k)]);
            }
        };
    };
    int nz = 0;
    EXPECT_THAT(Register<QXProc_PMANW>(scalars(12, 3), &nz), ElementsAre("[1]#0", "[2]#1", "[3]#2"));
    // Each of the three rows holds its own output and the 12 inputs, 39 entries in all.
    EXPECT_EQ(nz, 3 * (12 + 1));
    // Output positions run on across arguments: the scalar takes 0 and the elements of the array
    // take 1 to 3.
    EXPECT_THAT(Register<ProbeShapes>(arrays(-1, 3)), ElementsAre("[1]#0", "[2_1]#1", "[2_2]#2", "[2_3]#3"));
    // The empty output array uses up label number 1 but no output position, so the scalar behind
    // it is [2] with output 0.
    EXPECT_THAT(Register<ProbeArrayFirst>(arrays(0, -1)), ElementsAre("[2]#0"));
    const auto twelve = Register<QXProc_PCOPYZ>([&](QX_DynamicProcExtensions& a) {
        for (int pass = 0; pass < 2; ++pass) {
            a.Argument();
            a.SetDimensionSize(12);
            for (int k = 0; k < 12; ++k) a.Element(*v[size_t(k)]);
        }
    });
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve.back(), "[1_12]#11");
}

// One buffer of 1,024 bytes per call, cleared at its start with "[" first: every label of a call whose
// labels grow comes with zeros behind it to the buffer's end.
TEST_F(Labels, EachCallWritesItsLabelsIntoOneClearedBufferOf1024Bytes) {
    std::vector<std::unique_ptr<QX_REALVARIABLE>> v;
    for (int k = 0; k < 14; ++k) v.push_back(Variable(k));
    ztv::KeepLabelBuffers(true);
    const std::vector<std::string> labels = Register<QXProc_PCOPYZ>([&](QX_DynamicProcExtensions& a) {
        for (int pass = 0; pass < 2; ++pass) {
            a.Argument();
            a.SetDimensionSize(12);
            for (int k = 0; k < 12; ++k) a.Element(*v[size_t(k)]);
        }
    });
    ztv::KeepLabelBuffers(false);
    const std::vector<std::string> buffers = ztv::TakeLabelBuffers();
    ASSERT_EQ(buffers.size(), labels.size());
    for (size_t e = 0; e < buffers.size(); ++e) {
        const std::string& b = buffers[e];
        ASSERT_EQ(b.size(), 1024u);
        // The conversion stops at the first zero, so the search below starts right behind the
        // text. The labels grow from five characters in "[1_9]" to six in "[1_10]".
        const std::string label = b.c_str();
        EXPECT_EQ(label, "[1_" + std::to_string(e + 1) + "]");
        EXPECT_EQ(b.find_first_not_of('\0', label.size()), std::string::npos) << label;
    }
}

TEST_F(Labels, ACallWithoutOutputsStillOpensItsGroupAndRegistersNoObject) {
    auto x = Variable(1.0);
    // Starts at -1 so that the 0 expected below must come from the count. The input x adds
    // nothing, because nonzeros belong to output rows and there are none.
    int nz = -1;
    const auto empty = Register<QXProc_PCOPYZ>(
        [&](QX_DynamicProcExtensions& a) {
            a.Argument();
            a.SetDimensionSize(1);
            a.Element(*x);
            a.Argument();
            a.SetDimensionSize(0);
        },
        &nz);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(nz, 0);
    EXPECT_THAT(RegistrationCalls(owner), ElementsAre("G5"));
    ASSERT_EQ(owner.HostEquations().writing.size(), 2u);   // ResetExpressions, AddProcCall
    EXPECT_EQ(owner.HostEquations().writing[1].kind, ztv::HostCall::AddProcCall);
    // The call is recorded without a procedure object, so code that walks the AddProcCall entries
    // must allow for null.
    EXPECT_EQ(owner.HostEquations().writing[1].procedure(), nullptr);
}

TEST_F(Labels, ConstantsAndParametersAreNoNonzeros) {
    QX_REALPARAMETER c(true);
    auto y = Variable(0.0);
    int nz = 0;
    Register<ProbeQuad16>(
        [&](QX_DynamicProcExtensions& a) {
            a.Argument(1.0);
            a.Argument(c);
            a.Argument(2);
            a.Argument(*y);
        },
        &nz);
    // Only the output y counts; the two constants and the parameter c have no column in the
    // pattern.
    EXPECT_EQ(nz, 1);
}

}  // namespace
