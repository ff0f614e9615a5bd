// The logic comparison and the signal selector: one conditional equation chosen while building, and
// one per signal inside a loop.
#include <gtest/gtest.h>

#include "control.h"

namespace {

using control_tests::Conditions;
using control_tests::ControlTest;
using control_tests::Set;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using testing_support::WritingCalls;
using ::testing::ElementsAre;

class Comparison : public ControlTest {};

TEST_F(Comparison, MembersAndAssignments) {
    QX_LOGICCOMPARE m;
    EXPECT_THAT(control_tests::Members(),
                ElementsAre("ComponentList|Component list|~", "LOGICCOMP|Logic comparison type|~",
                            "INPUT1|Input signal 1|~", "INPUT2|Input signal 2|Input1", "OUTPUT_|Logic output|~"));
    Drive(m);
    EXPECT_THAT(testing_support::Assignments(),
                ElementsAre("INPUT1.SPEC=spec:4@1", "INPUT1.RECORD=true@2", "INPUT2.SPEC=spec:4@3",
                            "INPUT2.RECORD=true@4", "OUTPUT_.RECORD=true@5"));
    EXPECT_EQ(m.LOGICCOMP.v(), std::string("GT"));
}

TEST_F(Comparison, EachTextWritesItsOwnStatement) {
    struct Case {
        const char* text;
        std::vector<std::string> programs;
        const char* condition;
    } cases[] = {
        {"GT", {"QX_Eqn1@3: Add -1.0 OUTPUT_", "QX_Eqn2@3: Identity OUTPUT_"}, "QX_If2 d1 3..3"},
        {"LT", {"QX_Eqn3@3: Add -1.0 OUTPUT_", "QX_Eqn4@3: Identity OUTPUT_"}, "QX_If4 d1 3..3"},
        {"GE", {"QX_Eqn5@3: Add -1.0 OUTPUT_", "QX_Eqn6@3: Identity OUTPUT_"}, "QX_If6 d1 3..3"},
        {"LE", {"QX_Eqn7@3: Add -1.0 OUTPUT_", "QX_Eqn8@3: Identity OUTPUT_"}, "QX_If8 d1 3..3"},
        {"EQ", {"QX_Eqn9@3: Add -1.0 OUTPUT_", "QX_Eqn10@3: Identity OUTPUT_"}, "QX_If10 d1 3..3"},
        {"NEQ", {"QX_Eqn11@3: Add -1.0 OUTPUT_", "QX_Eqn12@3: Identity OUTPUT_"}, "QX_If12 d1 3..3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ztv::ClearLog();
        QX_LOGICCOMPARE m;
        stratum::TestHooks().setUpEquations = 3;
        stratum::TestHooks().jacPattern = 3;
        auto out = Drive(m, {std::string("LOGICCOMP=") + c.text});
        EXPECT_EQ(out.equationCount, 4);   // one index for the pair
        EXPECT_EQ(out.written, 4);
        EXPECT_EQ(m.localEqnCount, 1);
        EXPECT_EQ(ProgramTexts(m), c.programs);
        EXPECT_THAT(Conditions(m), ElementsAre(c.condition));
        EXPECT_THAT(RegistrationCalls(m), ElementsAre("G1", "NZ OUTPUT_", "COND", "G1", "NZ OUTPUT_", "COND"));
        EXPECT_TRUE(ztv::CheckModel(m, out.equationCount - 3, out.written - 3, out.patternEntries).empty());
    }
}

TEST_F(Comparison, TextsMatchInAnyCaseAndAnUnknownOneWritesNothing) {
    QX_LOGICCOMPARE m;
    m.LOGICCOMP.SetFromText(QX_AttributeKind::Value, "ge");
    testing_support::RunEquations(m);
    EXPECT_THAT(Conditions(m), ElementsAre("QX_If6 d1 0..0"));
    EXPECT_THAT(WritingCalls(m),
                ElementsAre("EQ QX_Eqn5 0 1", "Add@0", "-1.0@0", "OUTPUT_@0", "COND", "IF 0 QX_If6 1",
                            "GreaterEqual@0", "INPUT1@0", "INPUT2@0", "END 0", "EQ QX_Eqn6 0 1", "Identity@0",
                            "OUTPUT_@0", "COND"));
    m.LOGICCOMP.SetFromText(QX_AttributeKind::Value, "XX");
    auto pass = testing_support::RunEquations(m);
    EXPECT_EQ(pass.registered, 0);
    EXPECT_TRUE(ProgramTexts(m).empty());
}

// The condition picks the THEN equation (OUTPUT_ = 1) exactly when the comparison holds.
TEST_F(Comparison, ConditionsSelectTheRightBranch) {
    struct Case {
        const char* op;
        double in1, in2;
        double holds;
    } cases[] = {{"GT", 2, 2, 0}, {"GT", 3, 2, 1}, {"GE", 2, 2, 1}, {"GE", 1, 2, 0}, {"LT", 1, 2, 1},
                 {"LT", 2, 2, 0}, {"LE", 2, 2, 1}, {"LE", 3, 2, 0}, {"EQ", 2, 2, 1}, {"EQ", 2, 3, 0},
                 {"NEQ", 2, 3, 1}, {"NEQ", 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.in1) + " " + std::to_string(c.in2));
        QX_LOGICCOMPARE m;
        m.LOGICCOMP.SetFromText(QX_AttributeKind::Value, c.op);
        testing_support::RunEquations(m);
        auto programs = ztv::ReadPrograms(m.HostEquations());
        ASSERT_EQ(programs.conditions.size(), 1u);
        Set(m.INPUT1, std::to_string(c.in1).c_str());
        Set(m.INPUT2, std::to_string(c.in2).c_str());
        EXPECT_EQ(ztv::Evaluate(programs.conditions[0].program), c.holds);
        // The branch that holds has residual 0 at OUTPUT_ = holds.
        Set(m.OUTPUT_, c.holds ? "1" : "0");
        EXPECT_EQ(ztv::Evaluate(programs.equations[c.holds ? 0 : 1].program), 0.0);
    }
}

class Selector : public ControlTest {};

TEST_F(Selector, IndexSetsRegisterBeforeTheirArraysAndFollowNsignal) {
    QX_SIGNALSELECTOR m;
    EXPECT_THAT(control_tests::Members(),
                ElementsAre("ComponentList|Component list|~", "NSIGNAL|Number of input signals|~",
                            "SELSIG|Signal selected|~", "QX_INPUT__SET1|~|~", "INPUT_|Input signals|~",
                            "OUTPUT_|Output signal|~", "QX_SIG_SET1|~|~", "SIG|~|~"));
    auto out = Drive(m);
    EXPECT_EQ(m.NSIGNAL.v(), 2);
    EXPECT_EQ(m.SELSIG.v(), 1.0);
    EXPECT_EQ(m.SELSIG.Lower(), 1.0);
    EXPECT_EQ(m.SELSIG.Upper(), 2.0);
    EXPECT_THAT(testing_support::Assignments(),
                ElementsAre("QX_INPUT__SET1.INDEXSET={1,2}@1", "QX_SIG_SET1.INDEXSET={1,2}@2", "NSIGNAL.VALUE=2@3",
                            "SELSIG.SPEC=spec:4@4", "SELSIG.VALUE=1.0@5", "SELSIG.LOWER=1@6", "SELSIG.UPPER=2@7",
                            "INPUT_(1).SPEC=spec:4@8", "INPUT_(2).SPEC=spec:4@8", "INPUT_(1).VALUE=0@9",
                            "INPUT_(2).VALUE=0@9", "QX_INPUT__SET1.INDEXSET={1,2}@1", "QX_SIG_SET1.INDEXSET={1,2}@2"));
    EXPECT_EQ(out.rounds, 3);
}

// The first assignment pass on a fresh object: NSIGNAL becomes 2 while INPUT_ has no element yet.
TEST_F(Selector, AssignmentsSkipInputsTheArrayDoesNotHoldYet) {
    QX_SIGNALSELECTOR m;
    m.SetDims();
    EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
    for (const std::string& a : testing_support::Assignments()) EXPECT_EQ(a.find("INPUT_("), std::string::npos) << a;
    m.SetDims();
    EXPECT_EQ(m.INPUT_.Count(), 2);
}

TEST_F(Selector, OneStatementPerSignalThenTheSum) {
    QX_SIGNALSELECTOR m;
    auto out = Drive(m, {"NSIGNAL=3"});
    EXPECT_EQ(out.equationCount, 4);
    EXPECT_EQ(m.localEqnCount, 4);
    EXPECT_THAT(ProgramTexts(m),
                ElementsAre("QX_Eqn1@0: Subtract SIG(1) INPUT_(1)", "QX_Eqn2@0: Identity SIG(1)",
                            "QX_Eqn1@1: Subtract SIG(2) INPUT_(2)", "QX_Eqn2@1: Identity SIG(2)",
                            "QX_Eqn1@2: Subtract SIG(3) INPUT_(3)", "QX_Eqn2@2: Identity SIG(3)",
                            "QX_Eqn3@3: Subtract OUTPUT_ SumList SIG(1) SIG(2) SIG(3) EndList"));
    EXPECT_THAT(Conditions(m), ElementsAre("QX_If1 d1 0..0", "QX_If1 d1 1..1", "QX_If1 d1 2..2"));
    auto programs = ztv::ReadPrograms(m.HostEquations());
    EXPECT_EQ(ztv::PrefixText(programs.conditions[2].program), "Less Abs Subtract #3 SELSIG 0.4");
    // SELSIG, read only by the conditions, has no nonzero.
    auto regs = RegistrationCalls(m);
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ SELSIG"), 0);
    EXPECT_THAT(std::vector<std::string>(regs.end() - 5, regs.end()),
                ElementsAre("G2", "NZ OUTPUT_", "NZ SIG(1)", "NZ SIG(2)", "NZ SIG(3)"));
}

TEST_F(Selector, SelsigPicksTheSignalWithinPointFour) {
    QX_SIGNALSELECTOR m;
    Drive(m, {"NSIGNAL=3"});
    auto programs = ztv::ReadPrograms(m.HostEquations());
    struct Case {
        const char* selsig;
        std::vector<double> selected;
    } cases[] = {{"1.0", {1, 0, 0}}, {"2.3", {0, 1, 0}}, {"1.5", {0, 0, 0}}, {"2.6", {0, 0, 1}}, {"3.5", {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selsig);
        Set(m.SELSIG, c.selsig);
        std::vector<double> selected;
        for (const ztv::Condition& k : programs.conditions) selected.push_back(ztv::Evaluate(k.program));
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(Selector, NoSignalsLeaveAnEmptySum) {
    QX_SIGNALSELECTOR m;
    auto out = Drive(m, {"NSIGNAL=0"});
    EXPECT_EQ(out.equationCount, 1);
    EXPECT_THAT(ProgramTexts(m), ElementsAre("QX_Eqn3@0: Subtract OUTPUT_ SumList EndList"));
    EXPECT_TRUE(Conditions(m).empty());
}

TEST_F(Selector, SumOfTheCurrentSignals) {
    QX_SIGNALSELECTOR m;
    Drive(m, {"NSIGNAL=3"});
    Set(m.SIG(1), "0");
    Set(m.SIG(2), "7");
    Set(m.SIG(3), "0");
    EXPECT_EQ(m.Sigma000000000B1D24A0(), 7.0);
    auto programs = ztv::ReadPrograms(m.HostEquations());
    Set(m.OUTPUT_, "7");
    EXPECT_EQ(ztv::Evaluate(control_tests::Equation(programs, "QX_Eqn3")), 0.0);
}

// A count beyond what can be built is refused, not built.
TEST_F(Selector, CountsOutOfRangeAreRefused) {
    for (const char* n : {"-1", "2147483647"}) {
        SCOPED_TRACE(n);
        QX_SIGNALSELECTOR m;
        m.NSIGNAL.SetFromText(QX_AttributeKind::Value, n);
        m.NSIGNAL.FixAttribute(QX_AttributeKind::Value);
        m.SetDims();
        EXPECT_EQ(m.ExecuteAssignments(1, 0), tessel::control::kCountOutOfRange);
        EXPECT_EQ(m.QX_INPUT__SET1.v().SetSize(), 0);
        auto pass = testing_support::RunEquations(m);
        EXPECT_EQ(pass.registered, 1);
    }
}

}  // namespace
